/*
 * One body type serves two greetings, which differ only in event code and name; the two factories
 * choose the pair.
 */
#include "net/bodies/RoomSayHelloBody.h"

#include <utility>

namespace cardroom::net {

// Accepts any code and name without checking that they belong together; SayHello and
// SayHelloReconnect pass matching constants, 33 and 34 with their own names.
RoomSayHelloBody::RoomSayHelloBody(std::int32_t evnt, std::string eventName, std::string roomId,
                                   std::string userId)
    : BaseWebsocketBody(evnt, std::move(eventName)), roomId(std::move(roomId)), userId(std::move(userId)) {
}

RoomSayHelloBody RoomSayHelloBody::SayHello(std::string roomId, std::string userId) {
    return RoomSayHelloBody(SayHelloCode, SayHelloName, std::move(roomId), std::move(userId));
}

RoomSayHelloBody RoomSayHelloBody::SayHelloReconnect(std::string roomId, std::string userId) {
    return RoomSayHelloBody(SayHelloReconnectCode, SayHelloReconnectName, std::move(roomId),
                            std::move(userId));
}

engine::json::Ordered RoomSayHelloBody::ToJsonObject() const {
    return engine::json::ToJson(*this);
}

} // namespace cardroom::net
