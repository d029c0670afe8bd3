/*
 * Passes the socket's callbacks on to whichever std::function members are set; an unset one drops
 * its event. Most calls run the handler directly on the calling thread, while a new auth token
 * takes a detour through a transport timer and the dispatcher.
 */
#include "net/WebsocketListener.h"

#include "log/Lumbermill.h"

namespace cardroom::net {

WebsocketListener::WebsocketListener(std::shared_ptr<platform::IWebSocketTransport> transport,
                                     engine::MainThreadDispatcher& dispatcher)
    : _transport(std::move(transport)), _dispatcher(&dispatcher) {
}

// The frame texts are kept (a copy each) only while the traffic log writes them.
void WebsocketListener::OnMessage(const std::string& text) {
    if (log::Lumbermill::Enabled()) {
        receivedMessage.SetValue(text);
    }
}

void WebsocketListener::OnSent(const std::string& text) {
    if (log::Lumbermill::Enabled()) {
        sentMessage.SetValue(text);
    }
}

void WebsocketListener::OnConnected(socketcluster::Socket& socket) {
    if (OnConnect) {
        OnConnect(socket);
    }
}

void WebsocketListener::OnDisconnected(socketcluster::Socket&, int, const std::string&) {
    if (Dropped) {
        Dropped();
    }
}

void WebsocketListener::OnConnectError(socketcluster::Socket&, const std::string& error) {
    log::Lumbermill::LogError("OnConnectionError " + error);
}

void WebsocketListener::OnAuthentication(socketcluster::Socket&, bool) {
}

void WebsocketListener::OnSetAuthToken(const std::string& token, socketcluster::Socket&) {
    // The handler and token are copied, so replacing SetAuthToken later does not affect a call
    // already scheduled.
    auto handler = SetAuthToken;
    if (!handler) {
        return;
    }
    auto* dispatcher = _dispatcher;
    // Two hops: the timer fires after 1 ms, then Post queues the handler. Neither lambda captures
    // this, so they can outlive the listener, but the dispatcher is a raw pointer and must still
    // exist when the timer fires.
    _transport->PostDelayed(std::chrono::milliseconds(1), [dispatcher, handler, token]() {
        dispatcher->Post([handler, token]() { handler(token); });
    });
}

void WebsocketListener::OnListen() {
    if (Listen) {
        Listen();
    }
}

void WebsocketListener::OnChannelEvent(const Publication& publication) {
    if (ChannelEvent) {
        ChannelEvent(publication);
    }
}

} // namespace cardroom::net
