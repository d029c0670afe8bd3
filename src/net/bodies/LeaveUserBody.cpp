/*
 * Both constructors fix the code and name; the default one leaves roomId and userId without a
 * value, not as empty strings.
 */
#include "net/bodies/LeaveUserBody.h"

#include <utility>

namespace cardroom::net {

LeaveUserBody::LeaveUserBody() : BaseWebsocketBody(Code, Name) {
}

LeaveUserBody::LeaveUserBody(std::string roomId, std::string userId)
    : BaseWebsocketBody(Code, Name), roomId(std::move(roomId)), userId(std::move(userId)) {
}

engine::json::Ordered LeaveUserBody::ToJsonObject() const {
    return engine::json::ToJson(*this);
}

} // namespace cardroom::net
