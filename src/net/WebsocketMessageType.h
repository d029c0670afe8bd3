#pragma once

namespace cardroom::net {

// What a SocketCluster frame is, as the frame converter reads it.
enum class WebsocketMessageType {
    None = 0,
    IsAuthenticated = 1, // the answer to the handshake (rid 1)
    Publish = 2,         // "#publish"
    RemoveToken = 3,     // "#removeAuthToken"
    SetToken = 4,        // "#setAuthToken"
    Event = 5,           // any other named event
    AckReceive = 6,      // the answer to any other cid
    Listen = 7,          // the server's "listen"
};

} // namespace cardroom::net
