#pragma once

#include "net/bodies/BaseWebsocketBody.h"
#include "net/bodies/ClientEventCodes.h"

#include <optional>
#include <string>

namespace cardroom::net {

// The greeting of a room on its server channel: "roomChannel.sayHello" (33) makes the server start the match,
// "roomChannel.sayHelloReconnect" (34) makes it send the whole table (ReconnectGameState).
struct RoomSayHelloBody : BaseWebsocketBody {
    static constexpr std::int32_t SayHelloCode = CodeOf(ClientEvent::RoomSayHello);
    static constexpr const char* SayHelloName = "roomChannel.sayHello";
    static constexpr std::int32_t SayHelloReconnectCode = CodeOf(ClientEvent::RoomSayHelloReconnect);
    static constexpr const char* SayHelloReconnectName = "roomChannel.sayHelloReconnect";

    std::optional<std::string> roomId;
    std::optional<std::string> userId;

    RoomSayHelloBody() = default;
    RoomSayHelloBody(std::int32_t evnt, std::string eventName, std::string roomId, std::string userId);

    static RoomSayHelloBody SayHello(std::string roomId, std::string userId);
    static RoomSayHelloBody SayHelloReconnect(std::string roomId, std::string userId);

    engine::json::Ordered ToJsonObject() const override;

    CARDROOM_JSON(RoomSayHelloBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(eventName),
                  CARDROOM_FIELD(roomId), CARDROOM_FIELD(userId))
};

} // namespace cardroom::net
