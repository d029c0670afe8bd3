#pragma once

namespace cardroom::net {

// Base of the data records a frame can carry (SocketAuthentication, SocketPublish, SocketSetToken).
struct WebsocketDataContainer {
    virtual ~WebsocketDataContainer() = default;
};

} // namespace cardroom::net
