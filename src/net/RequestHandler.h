#pragma once

#include <functional>
#include <optional>
#include <string>

namespace cardroom::net {

// The two outcomes of a request, delivered on the main thread; either may be unset.
//   success: the decoded answer, or none when the answer was empty (a 304, say);
//   fail: the status code and the reason phrase of the status line, or 0 and what happened when the exchange
//     ended without an answer (no connection, time-out, abort).
template <class T> struct RequestHandler {
    using Success = std::function<void(const std::optional<T>& response)>;
    using Fail = std::function<void(int statusCode, const std::string& message)>;

    Success success;
    Fail fail;
};

} // namespace cardroom::net
