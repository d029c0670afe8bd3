/*
 * Numbers the incoming events and repeats them in a constexpr array, so code can walk through
 * them. The two lists are kept in step by hand: a new enumerator needs an array entry and a larger
 * size. A size raised without an entry would leave a trailing element of 0, which no enumerator
 * here names.
 */
#pragma once

#include <array>
#include <cstdint>

namespace cardroom::net {

// The codes of the server's events (the "event" of a publication's payload).
enum class WebsocketHandlingEvents : std::int32_t {
    // The codes have gaps, so a value cannot serve as an index into the array.
    FindRoom = 1,
    JoinRoom = 2,
    GetCards = 4,
    ValidCards = 5,
    PlayedCard = 7,
    Play = 8,
    OpenFirstCard = 9,
    WelcomeUserCallback = 14,
    AllowPlay = 21,
    // Shares 27 with ClientEvent::LeaveUser, so the number alone does not tell the direction.
    ForceLeaveUser = 27,
    Replay = 31,
    GameEndData = 32,
    RoomChannelSayHello = 33,
    RoomChannelSayHelloReconnect = 34,
    ReconnectGameState = 37,
};

// Every code, in the enumeration's order.
inline constexpr std::array<WebsocketHandlingEvents, 15> AllWebsocketHandlingEvents = {
    WebsocketHandlingEvents::FindRoom,
    WebsocketHandlingEvents::JoinRoom,
    WebsocketHandlingEvents::GetCards,
    WebsocketHandlingEvents::ValidCards,
    WebsocketHandlingEvents::PlayedCard,
    WebsocketHandlingEvents::Play,
    WebsocketHandlingEvents::OpenFirstCard,
    WebsocketHandlingEvents::WelcomeUserCallback,
    WebsocketHandlingEvents::AllowPlay,
    WebsocketHandlingEvents::ForceLeaveUser,
    WebsocketHandlingEvents::Replay,
    WebsocketHandlingEvents::GameEndData,
    WebsocketHandlingEvents::RoomChannelSayHello,
    WebsocketHandlingEvents::RoomChannelSayHelloReconnect,
    WebsocketHandlingEvents::ReconnectGameState,
};

} // namespace cardroom::net
