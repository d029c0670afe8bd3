#pragma once

#include "engine/json/Json.h"
#include "net/socketcluster/AckHandler.h"
#include "net/socketcluster/Channel.h"
#include "net/socketcluster/ISocketListener.h"
#include "net/socketcluster/ReconnectPolicy.h"
#include "platform/WebSocketTransport.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom::net {
struct WebsocketMessage;
}

namespace cardroom::net::socketcluster {

// A SocketCluster (protocol version 1) client socket.
//
// Per connection: the handshake {"event":"#handshake","data":{"authToken":...},"cid":1} is the first frame
// and cids count from 1; nothing else is sent before the handshake answer (publications and emits wait in
// order). After the answer every channel the socket has is subscribed again. A publication is passed on only
// for a channel the socket has subscribed (or is subscribing); any other is dropped with a log line, as the
// server has no business sending it. The ping "#1" is answered "#2";
// when nothing at all arrives for the server's pingTimeout the connection is considered dead. "#setAuthToken"
// replaces the token offered in the next handshake, "#removeAuthToken" withdraws it for this connection. A
// frame that cannot be decoded is logged and dropped; the connection stays.
//
// After a connection ends without Disconnect(), the socket reconnects after the policy's back-off (its
// attempt count reset once a handshaken connection has stayed open for the policy's stableAfter).
//
// Thread: every method, and every listener call, on the transport thread.
class Socket : public std::enable_shared_from_this<Socket> {
public:
    enum class State { Closed, Connecting, Handshaking, Open };

    Socket(std::string url, std::shared_ptr<platform::IWebSocketTransport> transport,
           ReconnectPolicy policy = {});
    ~Socket();

    void SetListener(std::shared_ptr<ISocketListener> listener) { _listener = std::move(listener); }
    // The token offered in every handshake. "#setAuthToken" replaces it; "#removeAuthToken" withdraws it for
    // the current connection only.
    void SetAuthToken(std::optional<std::string> token) {
        _authToken = std::move(token);
        _authTokenWithdrawn = false;
    }
    std::optional<std::string> AuthToken() const { return _authTokenWithdrawn ? std::nullopt : _authToken; }

    void Connect();
    // Ends the connection for good (no reconnection).
    void Disconnect();

    State GetState() const { return _state; }
    // The id the server gave in its handshake answer ("" before).
    const std::string& Id() const { return _id; }

    Channel CreateChannel(const std::string& name) { return Channel(weak_from_this(), name); }

    // Adds the channel (subscribed now when open, else after the next handshake answer). `handler` is called
    // once, on the first answer. A channel that is already subscribed answers at once.
    void Subscribe(const std::string& channel, AckHandler handler = {});
    // Removes the channel; `handler` is called on the server's answer, or at once when not connected.
    void Unsubscribe(const std::string& channel, AckHandler handler = {});
    bool IsSubscribed(const std::string& channel) const;
    bool HasChannel(const std::string& channel) const;
    // Subscribed, or its subscription sent and not answered yet: publications on it are passed on.
    bool IsListeningTo(std::string_view channel) const;

    // {"event":"#publish","data":{"channel":channel,"data":data},"cid":n}
    void Publish(const std::string& channel, engine::json::Ordered data);
    // {"event":event,"data":data}, without cid.
    void Emit(const std::string& event, engine::json::Ordered data);

    // For tests: how long the next reconnection waits.
    std::chrono::milliseconds LastReconnectDelay() const { return _lastReconnectDelay; }

private:
    class TransportHandler;
    struct ChannelEntry {
        std::string name;
        bool subscribed = false;
        int pendingCid = 0;
        AckHandler handler;
    };
    // An answer awaited by cid: called with the answer, or with null when the connection ended first.
    using AckCallback = std::function<void(const WebsocketMessage* answer)>;
    struct Outgoing {
        std::string event;
        engine::json::Ordered data;
        bool withCid = false;
    };

    void Open();
    void OnTransportOpen(std::uint64_t generation);
    void OnTransportMessage(std::uint64_t generation, const std::string& text);
    void OnTransportClosed(std::uint64_t generation, int code, const std::string& reason);
    void OnHandshakeAnswer(const WebsocketMessage& message);
    void OnAck(const WebsocketMessage& message);
    void SendSubscribe(ChannelEntry& entry);
    void Send(const std::string& event, engine::json::Ordered data, AckCallback callback, bool withCid);
    void SendText(const std::string& text);
    void WatchPing(std::uint64_t generation);
    // Resets the back-off once the connection of `generation` has stayed open for the policy's stableAfter.
    void WatchStability(std::uint64_t generation);
    ChannelEntry* Find(const std::string& channel);

    std::string _url;
    std::shared_ptr<platform::IWebSocketTransport> _transport;
    ReconnectPolicy _policy;
    std::shared_ptr<ISocketListener> _listener;
    std::optional<std::string> _authToken;
    bool _authTokenWithdrawn = false;

    State _state = State::Closed;
    bool _wantConnected = false;
    std::uint64_t _generation = 0;
    std::shared_ptr<platform::IWebSocketConnection> _connection;
    int _nextCid = 1;
    std::string _id;
    std::chrono::milliseconds _pingTimeout{0};
    std::chrono::steady_clock::time_point _lastReceived{};
    std::map<int, AckCallback> _acks;
    std::vector<ChannelEntry> _channels;
    std::vector<Outgoing> _outbox;
    int _reconnectAttempt = 0;
    std::chrono::milliseconds _lastReconnectDelay{0};
    std::mt19937 _random{std::random_device{}()};
};

} // namespace cardroom::net::socketcluster
