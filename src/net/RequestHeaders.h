#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cardroom::net {

// Extra headers of a request, set in this order; a name given twice keeps its last value.
using RequestHeaders = std::vector<std::pair<std::string, std::string>>;

// Sets `name` to `value`, replacing a header of that name (names compare without regard to case).
void SetHeader(RequestHeaders& headers, const std::string& name, const std::string& value);

} // namespace cardroom::net
