/*
 * Both constructors pass the fixed code and name to the base, so a caller supplies only the user
 * and table type.
 */
#include "net/bodies/FindRoomBody.h"

#include <utility>

namespace cardroom::net {

FindRoomBody::FindRoomBody() : BaseWebsocketBody(Code, Name) {
}

FindRoomBody::FindRoomBody(std::string userId, std::string roomType)
    : BaseWebsocketBody(Code, Name), userId(std::move(userId)), roomType(std::move(roomType)) {
}

engine::json::Ordered FindRoomBody::ToJsonObject() const {
    return engine::json::ToJson(*this);
}

} // namespace cardroom::net
