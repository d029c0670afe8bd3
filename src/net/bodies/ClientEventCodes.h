#pragma once

#include <cstdint>

namespace cardroom::net {

// The codes of the events the client publishes (the "event" of a body on a "_server" channel). The client's
// bodies take their codes from here and the local server dispatches on the same table.
enum class ClientEvent : std::int32_t {
    Welcome = 0,                // "userChannel.welcome"
    FindRoom = 1,               // "userChannel.findRoom"
    Play = 8,                   // "roomChannel.play"
    ValidCards = 10,            // "userChannel.validCards"
    LeaveUser = 27,             // "userChannel.leaveUser"
    Replay = 31,                // "userChannel.replay"
    RoomSayHello = 33,          // "roomChannel.sayHello"
    RoomSayHelloReconnect = 34, // "roomChannel.sayHelloReconnect"
};

constexpr std::int32_t CodeOf(ClientEvent event) {
    return static_cast<std::int32_t>(event);
}

} // namespace cardroom::net
