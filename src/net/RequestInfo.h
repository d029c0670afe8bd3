#pragma once

#include "net/RequestHandler.h"
#include "net/RequestType.h"

namespace cardroom::net {

// One call of NetworkService::RequestPost: where it goes, who hears the answer, and the body (K) sent. The
// answer is decoded as T.
template <class T, class K> struct RequestInfo {
    RequestType type = RequestType::GetRooms;
    RequestHandler<T> requestHandler;
    K requestBody{};
};

} // namespace cardroom::net
