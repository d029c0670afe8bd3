#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "net/socketcluster/ISocketListener.h"
#include "platform/WebSocketTransport.h"

#include <functional>
#include <memory>
#include <string>

namespace cardroom::net {

// The callback sink of the SocketCluster socket. Its members are called on the transport thread; it raises
// its own events from there, except SetAuthToken, which reaches the main thread one millisecond after the
// server set the token.
class WebsocketListener : public socketcluster::ISocketListener {
public:
    WebsocketListener(std::shared_ptr<platform::IWebSocketTransport> transport,
                      engine::MainThreadDispatcher& dispatcher);

    // The last frame text received / sent ("" at first), for the traffic log: set on the transport thread,
    // and only while log::Lumbermill::Enabled().
    engine::ReactiveProperty<std::string> receivedMessage;
    engine::ReactiveProperty<std::string> sentMessage;

    // Events; set them before the socket connects.
    std::function<void(socketcluster::Socket&)> OnConnect;
    std::function<void(const std::string& token)> SetAuthToken; // main thread
    std::function<void()> Listen;
    std::function<void(const Publication&)> ChannelEvent;
    // An open connection ended (transport thread); the socket reopens it on its own.
    std::function<void()> Dropped;

    void OnMessage(const std::string& text) override;
    void OnSent(const std::string& text) override;
    void OnConnected(socketcluster::Socket& socket) override;
    void OnDisconnected(socketcluster::Socket& socket, int code, const std::string& reason) override;
    void OnConnectError(socketcluster::Socket& socket, const std::string& error) override;
    void OnAuthentication(socketcluster::Socket& socket, bool isAuthenticated) override;
    void OnSetAuthToken(const std::string& token, socketcluster::Socket& socket) override;
    void OnListen() override;
    void OnChannelEvent(const Publication& publication) override;

private:
    std::shared_ptr<platform::IWebSocketTransport> _transport;
    engine::MainThreadDispatcher* _dispatcher;
};

} // namespace cardroom::net
