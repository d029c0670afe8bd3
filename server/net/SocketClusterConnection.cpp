/*
 * Runs the server side of one SocketCluster socket. The transport feeds text to OnText, which
 * parses it, splits batches and hands single frames to OnFrame, and that picks a handler by event
 * name. Handlers ask the hub or the token issuer for a decision and answer through Acknowledge,
 * Refuse or Send, which end in SendText and the link. Until OnHandshake sets _handshaken and
 * attaches the connection to the hub, a handshake is the one frame accepted. Close and OnClosed
 * both set _closing, cancel the three timers and detach from the hub; SendText drops frames from
 * then on.
 */
#include "server/net/SocketClusterConnection.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "server/security/JwtIssuer.h"

namespace cardroom::server::net {

namespace {

// Most frames one array message may carry: 64 are handled, while an array of 65 is refused whole,
// with no acknowledgement for its entries.
constexpr std::size_t kMaxBatch = 64;

// Returns null for a missing key and for a value that is not an object, so callers can look into
// client data without checking its type first. The pointer refers into `object` and lives no
// longer than it does.
const nlohmann::json* Find(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A cid worth answering: an integer.
const nlohmann::json* ValidCid(const nlohmann::json& frame) {
    // A cid such as "5" or 1.5 counts as absent: the frame is still handled, but its sender gets
    // no acknowledgement.
    const auto* cid = Find(frame, "cid");
    return cid != nullptr && cid->is_number_integer() ? cid : nullptr;
}

std::string Dump(const nlohmann::json& json) {
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw, and client text can come back out in a reply.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

SocketClusterConnection::SocketClusterConnection(std::string userId, std::string socketId, ISocketLink& link,
                                                 RealtimeHub& hub, IScheduler& scheduler,
                                                 const security::JwtIssuer& jwt, SocketClusterOptions options)
    : _userId(std::move(userId)), _socketId(std::move(socketId)), _link(link), _hub(hub),
      _scheduler(scheduler), _jwt(jwt), _options(options) {
}

SocketClusterConnection::~SocketClusterConnection() {
    // The hub keeps raw pointers to its peers, so this one must be gone from it before the memory
    // is. Pending timers capture `this` too, and their handles cancel them on destruction.
    _hub.Detach(*this);
}

void SocketClusterConnection::Start() {
    _handshakeTimer = _scheduler.Schedule(_options.handshakeTimeout, [this] {
        if (!_handshaken) {
            LogOnce("handshake-timeout", "no handshake in time");
            Close(CloseCode::HandshakeTimeout, "Handshake timed out");
        }
    });
}

void SocketClusterConnection::OnText(std::string_view text) {
    if (_closing) {
        return;
    }
    if (_handshaken) {
        // Comes before the text is examined, so even a malformed frame counts as a sign of life.
        ResetPongDeadline();
        // The heartbeat texts are not JSON, so they are matched before parsing, and only after the
        // handshake. An earlier "#2" falls through and closes the connection as a frame before the
        // handshake.
        if (text == "#2") {
            return;
        }
        if (text == "#1") {
            SendText(std::make_shared<const std::string>("#2"));
            return;
        }
    }
    // Text nested too deep to be handled safely is refused like any other malformed frame.
    auto parsed = engine::json::ParseText(text);
    // Unparsable text becomes a discarded value, which is neither object nor array, so the checks
    // below turn it away without a separate error path.
    const nlohmann::json frame =
        parsed ? std::move(*parsed) : nlohmann::json(nlohmann::json::value_t::discarded);
    if (!_handshaken) {
        // Comparing the JSON value itself also copes with an event that is not a string: it is
        // simply unequal, where fetching it as a string would throw.
        if (frame.is_object() && Find(frame, "event") != nullptr && *Find(frame, "event") == "#handshake") {
            OnHandshake(frame);
        } else {
            LogOnce("before-handshake", "a frame came before the handshake");
            Close(CloseCode::FrameBeforeHandshake, "Frame before handshake");
        }
        return;
    }
    if (frame.is_array()) {
        if (frame.size() > kMaxBatch) {
            LogOnce("batch", "refused a batch of " + std::to_string(frame.size()) + " frames");
            return;
        }
        for (const auto& each : frame) {
            // Handling an entry may end in Close; the rest of the batch is then dropped.
            if (_closing) {
                return;
            }
            // An array inside the batch is refused here as a non-object, so batches do not nest.
            OnFrame(each);
        }
        return;
    }
    OnFrame(frame);
}

void SocketClusterConnection::OnBinary() {
    LogOnce("binary", "refused a binary message");
}

void SocketClusterConnection::OnFrame(const nlohmann::json& frame) {
    if (!frame.is_object()) {
        LogOnce("malformed", "refused a frame that is not a JSON object");
        return;
    }
    // Read before the event is checked, so that a refusal of a bad event can still be answered.
    const auto* cid = ValidCid(frame);
    const auto* event = Find(frame, "event");
    if (event == nullptr) {
        // An acknowledgement of something we sent ({"rid":n}); nothing we send waits for one.
        if (Find(frame, "rid") == nullptr) {
            LogOnce("malformed", "refused a frame without an event");
        }
        return;
    }
    if (!event->is_string()) {
        Refuse(cid, "InvalidMessageError", "The event must be a string.", "malformed");
        return;
    }
    // Stands in for missing data, so each handler's own shape check deals with it. It is static
    // because `payload` is a reference and needs an object that outlives the expression.
    static const nlohmann::json kNull;
    const auto* data = Find(frame, "data");
    const nlohmann::json& payload = data != nullptr ? *data : kNull;
    const auto& name = event->get_ref<const std::string&>();
    if (name == "#subscribe") {
        OnSubscribe(payload, cid);
    } else if (name == "#unsubscribe") {
        OnUnsubscribe(payload, cid);
    } else if (name == "#publish") {
        OnPublish(payload, cid);
    } else if (name == "#authenticate") {
        OnAuthenticate(payload, cid);
    } else if (name == "#removeAuthToken" || name == "MobileAuth" || name == "#disconnect") {
        // Client-side notices: the socket stays bound to the user of its session token either way.
        Acknowledge(cid);
    } else if (name == "#handshake") {
        Refuse(cid, "InvalidActionError", "The socket has already handshaken.", "second-handshake");
    } else {
        // The name comes from the client, so only its first 64 characters go into the log kind
        // that LogOnce stores.
        Refuse(cid, "InvalidActionError", "Unknown event.", "unknown-event:" + name.substr(0, 64));
    }
}

void SocketClusterConnection::OnHandshake(const nlohmann::json& frame) {
    const auto* cid = ValidCid(frame);
    if (cid == nullptr) {
        LogOnce("handshake-cid", "a handshake without a cid");
        Close(CloseCode::HandshakeWithoutCid, "Handshake without cid");
        return;
    }
    bool isAuthenticated = false;
    if (const auto* data = Find(frame, "data")) {
        if (const auto* token = Find(*data, "authToken"); token != nullptr && token->is_string()) {
            const auto verified =
                _jwt.Verify(token->get_ref<const std::string&>(), security::TokenAudience::Socket);
            // A token that fails, or belongs to another user, only makes the answer say false. The
            // handshake goes on, because the socket was bound to _userId at construction.
            isAuthenticated = verified && *verified.userId == _userId;
        }
    }
    // The order from here matters: the answer is queued and cut off before Attach, so whatever the
    // hub sends to this peer once it is attached follows the answer.
    _handshaken = true;
    _handshakeTimer.Cancel();
    Send({{"rid", *cid},
          {"data",
           {{"id", _socketId},
            {"pingTimeout", _options.pingTimeout.count()},
            {"isAuthenticated", isAuthenticated}}}});
    // A client may still be settling the handshake's answer when "#setAuthToken" comes in the same read;
    // the answer goes out alone.
    _link.Cut();
    _hub.Attach(*this);
    // If the connection was closed during Attach, stop here: Close has already cancelled the
    // timers, and going on would arm new ones.
    if (_closing) {
        return;
    }
    const auto socketToken =
        _jwt.Sign(_userId, _options.socketTokenLifetime, security::TokenAudience::Socket);
    Send({{"event", "#setAuthToken"}, {"data", {{"token", socketToken}}}});
    Send({{"event", "listen"}});
    SchedulePing();
    ResetPongDeadline();
}

void SocketClusterConnection::OnSubscribe(const nlohmann::json& data, const nlohmann::json* cid) {
    const auto* channel = Find(data, "channel");
    if (channel == nullptr || !channel->is_string()) {
        Refuse(cid, "InvalidMessageError", "A subscription names its channel.", "malformed-subscribe");
        return;
    }
    if (auto refusal = _hub.Subscribe(*this, channel->get_ref<const std::string&>())) {
        // The refusal text is part of the log kind, so each different reason is logged once rather
        // than only the first.
        Refuse(cid, refusal->name, refusal->message, "subscribe:" + refusal->message);
        return;
    }
    Acknowledge(cid);
}

void SocketClusterConnection::OnUnsubscribe(const nlohmann::json& data, const nlohmann::json* cid) {
    // The payload is the bare channel name, unlike a subscription, which wraps it in an object.
    if (!data.is_string()) {
        Refuse(cid, "InvalidMessageError", "An unsubscription names its channel.", "malformed-unsubscribe");
        return;
    }
    _hub.Unsubscribe(*this, data.get_ref<const std::string&>());
    Acknowledge(cid);
}

void SocketClusterConnection::OnPublish(const nlohmann::json& data, const nlohmann::json* cid) {
    const auto* channel = Find(data, "channel");
    const auto* body = Find(data, "data");
    // The body only has to be present; an explicit null passes this check and is left to the hub
    // to judge.
    if (channel == nullptr || !channel->is_string() || body == nullptr) {
        Refuse(cid, "InvalidMessageError", "A publication names its channel and data.", "malformed-publish");
        return;
    }
    std::optional<RealtimeRefusal> refusal;
    // Keeps a failure in the game's handler from escaping through OnText. The details go to the
    // log, and the client sees only a general error.
    try {
        refusal = _hub.PublishFrom(*this, channel->get_ref<const std::string&>(), *body);
    } catch (const std::exception& e) {
        engine::Log::Error("Realtime: the game failed on a publication of user " + _userId + ": " + e.what());
        refusal = RealtimeRefusal{"ServerError", "The publication failed."};
    }
    if (refusal) {
        Refuse(cid, refusal->name, refusal->message, "publish:" + refusal->message);
        return;
    }
    Acknowledge(cid);
}

// Reports whether the token is valid for this user and changes nothing: the bound user stays the
// same and a bad token does not close the socket.
void SocketClusterConnection::OnAuthenticate(const nlohmann::json& data, const nlohmann::json* cid) {
    bool isAuthenticated = false;
    if (data.is_string()) {
        const auto verified =
            _jwt.Verify(data.get_ref<const std::string&>(), security::TokenAudience::Socket);
        isAuthenticated = verified && *verified.userId == _userId;
    }
    if (cid != nullptr) {
        Send({{"rid", *cid}, {"data", {{"isAuthenticated", isAuthenticated}}}});
    }
}

// Each timer fires once, so the callback arms the next one. With the default interval, pings leave
// 8, 16 and 24 seconds after the handshake.
void SocketClusterConnection::SchedulePing() {
    _pingTimer = _scheduler.Schedule(_options.pingInterval, [this] {
        if (_closing) {
            return;
        }
        SendText(std::make_shared<const std::string>("#1"));
        SchedulePing();
    });
}

void SocketClusterConnection::ResetPongDeadline() {
    // Assigning the new handle cancels the old deadline. With the default 20 seconds, a frame at
    // second 15 moves the deadline from 20 to 35; a client silent from the start gets pings at 8
    // and 16 and is closed at 20.
    _pongDeadline = _scheduler.Schedule(_options.pingTimeout, [this] {
        LogOnce("pong-timeout", "no pong in time");
        Close(CloseCode::PongTimeout, "Pong timed out");
    });
}

void SocketClusterConnection::Acknowledge(const nlohmann::json* cid) {
    if (cid != nullptr) {
        Send({{"rid", *cid}});
    }
}

void SocketClusterConnection::Refuse(const nlohmann::json* cid, std::string_view name,
                                     std::string_view message, std::string_view logKind) {
    // Logged even without a cid, when the client itself is told nothing.
    LogOnce(logKind, "refused: " + std::string(message));
    if (cid != nullptr) {
        Send({{"rid", *cid}, {"error", {{"name", name}, {"message", message}}}});
    }
}

void SocketClusterConnection::Send(const nlohmann::json& frame) {
    SendText(std::make_shared<const std::string>(Dump(frame)));
}

void SocketClusterConnection::SendText(std::shared_ptr<const std::string> frame) {
    // Publications from the hub pass through here too, so this one check silences replies, pings
    // and publications alike once closing has begun.
    if (!_closing) {
        _link.SendText(std::move(frame));
    }
}

void SocketClusterConnection::Close(int code, std::string_view reason) {
    if (_closing) {
        return;
    }
    // Set before the calls below, so that a Close or SendText they lead back to does nothing.
    _closing = true;
    _handshakeTimer.Cancel();
    _pingTimer.Cancel();
    _pongDeadline.Cancel();
    _hub.Detach(*this);
    _link.Close(code, reason);
}

void SocketClusterConnection::OnClosed() {
    // Has its own flag because _closing is already set when the link reports the end of a Close
    // made here. Detaching a second time is harmless.
    if (_closed) {
        return;
    }
    _closed = true;
    _closing = true;
    _handshakeTimer.Cancel();
    _pingTimer.Cancel();
    _pongDeadline.Cancel();
    _hub.Detach(*this);
}

void SocketClusterConnection::LogOnce(std::string_view kind, std::string_view text) {
    // The size test comes first, so the set stops growing at 64 kinds, even though some kinds
    // contain client text. After that, new kinds go unlogged.
    if (_loggedKinds.size() < 64 && _loggedKinds.emplace(kind).second) {
        engine::Log::Warning("Realtime socket " + _socketId + " of user " + _userId + ": " +
                             std::string(text));
    }
}

} // namespace cardroom::server::net
