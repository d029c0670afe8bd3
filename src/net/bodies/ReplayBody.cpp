/*
 * Both constructors fix the event code and name; the two-argument one moves its strings into
 * roomId and userid.
 */
#include "net/bodies/ReplayBody.h"

#include <utility>

namespace cardroom::net {

ReplayBody::ReplayBody() : BaseWebsocketBody(Code, Name) {
}

ReplayBody::ReplayBody(std::string roomId, std::string userid)
    : BaseWebsocketBody(Code, Name), roomId(std::move(roomId)), userid(std::move(userid)) {
}

engine::json::Ordered ReplayBody::ToJsonObject() const {
    return engine::json::ToJson(*this);
}

} // namespace cardroom::net
