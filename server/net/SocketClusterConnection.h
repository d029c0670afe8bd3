#pragma once

#include "server/net/RealtimeHub.h"
#include "server/net/Scheduler.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace cardroom::server::security {
class JwtIssuer;
}

namespace cardroom::server::net {

// The transport under one SocketCluster socket (a WebSocket in the TLS server, a fake in unit tests).
class ISocketLink {
public:
    virtual ~ISocketLink() = default;
    // Queues one text message; messages leave in order.
    virtual void SendText(std::shared_ptr<const std::string> text) = 0;
    // What is queued so far leaves on its own, before anything queued after (a link that writes queued
    // messages together keeps them apart here).
    virtual void Cut() {}
    // Sends the queued messages, then a close frame with `code`; the link reports its end through
    // `SocketClusterConnection::OnClosed`.
    virtual void Close(int code, std::string_view reason) = 0;
};

// SocketCluster close codes this server uses.
namespace CloseCode {
inline constexpr int GoingAway = 1001;
inline constexpr int PongTimeout = 4001;
inline constexpr int HandshakeTimeout = 4005;
inline constexpr int HandshakeWithoutCid = 4008;
inline constexpr int FrameBeforeHandshake = 4009;
} // namespace CloseCode

struct SocketClusterOptions {
    std::chrono::milliseconds pingInterval{8000};
    std::chrono::milliseconds pingTimeout{20000};
    std::chrono::milliseconds handshakeTimeout{10000};
    std::chrono::seconds socketTokenLifetime{std::chrono::hours(24 * 7)};
};

// The server side of SocketCluster protocol 1 for one socket, already bound to the user of its session token.
//
// Exchange: the client's {"event":"#handshake","cid":n} comes first (any other frame first closes with 4009,
// a handshake without a cid with 4008, none within the handshake timeout with 4005) and is answered
// {"rid":n,"data":{"id","pingTimeout","isAuthenticated"}}; then the server sends "#setAuthToken" with a
// socket token for the user and the event "listen". From then on: "#subscribe", "#unsubscribe" and "#publish"
// go to the hub's access rules and are acknowledged by cid ({"rid":n} or
// {"rid":n,"error":{"name","message"}}); the server sends "#1" every ping interval, and a socket silent for
// the ping timeout (no "#2", no frame) is closed with 4001. A malformed frame or an unknown event is refused
// (an error acknowledgement when it has a cid), logged once per kind, and the socket stays open.
//
// Runs on the server's one thread; every call into it comes from there.
class SocketClusterConnection final : public IRealtimePeer {
public:
    SocketClusterConnection(std::string userId, std::string socketId, ISocketLink& link, RealtimeHub& hub,
                            IScheduler& scheduler, const security::JwtIssuer& jwt,
                            SocketClusterOptions options);
    ~SocketClusterConnection() override;
    SocketClusterConnection(const SocketClusterConnection&) = delete;
    SocketClusterConnection& operator=(const SocketClusterConnection&) = delete;

    // The transport is open: the handshake clock starts.
    void Start();
    // One whole text message from the client.
    void OnText(std::string_view text);
    // A binary message: refused (logged once), the socket stays open.
    void OnBinary();
    // The transport ended. Nothing is sent after this.
    void OnClosed();
    // Closes with `code` (the server is stopping: 1001).
    void Close(int code, std::string_view reason);

    const std::string& UserId() const override { return _userId; }
    void SendText(std::shared_ptr<const std::string> frame) override;

    bool IsHandshaken() const { return _handshaken; }
    const std::string& SocketId() const { return _socketId; }

private:
    void OnFrame(const nlohmann::json& frame);
    void OnHandshake(const nlohmann::json& frame);
    void OnSubscribe(const nlohmann::json& data, const nlohmann::json* cid);
    void OnUnsubscribe(const nlohmann::json& data, const nlohmann::json* cid);
    void OnPublish(const nlohmann::json& data, const nlohmann::json* cid);
    void OnAuthenticate(const nlohmann::json& data, const nlohmann::json* cid);
    void SchedulePing();
    void ResetPongDeadline();
    void Acknowledge(const nlohmann::json* cid);
    void Refuse(const nlohmann::json* cid, std::string_view name, std::string_view message,
                std::string_view logKind);
    void Send(const nlohmann::json& frame);
    void LogOnce(std::string_view kind, std::string_view text);

    std::string _userId;
    std::string _socketId;
    ISocketLink& _link;
    RealtimeHub& _hub;
    IScheduler& _scheduler;
    const security::JwtIssuer& _jwt;
    SocketClusterOptions _options;
    bool _handshaken = false;
    bool _closing = false;
    bool _closed = false;
    TimerHandle _handshakeTimer;
    TimerHandle _pingTimer;
    TimerHandle _pongDeadline;
    std::set<std::string, std::less<>> _loggedKinds;
};

} // namespace cardroom::server::net
