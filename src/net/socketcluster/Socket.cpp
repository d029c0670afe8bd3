/*
 * Runs a SocketCluster client over a WebSocket transport. Connect opens a connection, and the
 * handshake answer moves the socket to Open; then the kept channels are subscribed and the waiting
 * frames sent. Frames with a cid are matched to their answers through _acks. When a connection
 * ends, its own state is dropped but the channel list and the outbox stay, and a new attempt
 * follows after the policy's delay unless Disconnect was called. Each connection has a generation
 * number, by which late events and timers of an earlier one are told apart.
 */
#include "net/socketcluster/Socket.h"

#include "log/Lumbermill.h"
#include "net/SocketAuthentication.h"
#include "net/SocketSetToken.h"
#include "net/WebsocketConverter.h"

#include <algorithm>

namespace cardroom::net::socketcluster {

namespace {

using engine::json::Ordered;

// No answer to the handshake within this time ends the attempt (the server itself gives up after 10 s).
constexpr std::chrono::milliseconds HandshakeTimeout{10'000};
// How much of a dropped frame or channel name a log line shows.
constexpr std::size_t ShownFrameText = 512;

} // namespace

// Forwards one connection's events to the socket; events of an older connection are ignored.
class Socket::TransportHandler : public platform::IWebSocketHandler {
public:
    TransportHandler(std::weak_ptr<Socket> socket, std::uint64_t generation)
        : _socket(std::move(socket)), _generation(generation) {}

    void OnOpen() override {
        if (auto socket = _socket.lock()) {
            socket->OnTransportOpen(_generation);
        }
    }
    void OnMessage(const std::string& text) override {
        if (auto socket = _socket.lock()) {
            socket->OnTransportMessage(_generation, text);
        }
    }
    void OnClosed(int code, const std::string& reason) override {
        if (auto socket = _socket.lock()) {
            socket->OnTransportClosed(_generation, code, reason);
        }
    }

private:
    // Weak, so a handler still held by the transport does not keep the socket alive; each event
    // locks it for the length of its call and is dropped once the socket is gone.
    std::weak_ptr<Socket> _socket;
    std::uint64_t _generation;
};

void Channel::Subscribe(AckHandler handler) const {
    if (auto socket = _socket.lock()) {
        socket->Subscribe(_name, std::move(handler));
    }
}

void Channel::Unsubscribe(AckHandler handler) const {
    if (auto socket = _socket.lock()) {
        socket->Unsubscribe(_name, std::move(handler));
    } else if (handler) {
        // With the socket gone there is no subscription left to end, so the handler is told at
        // once, without an error.
        handler(_name, std::nullopt, std::nullopt);
    }
}

void Channel::Publish(engine::json::Ordered data) const {
    if (auto socket = _socket.lock()) {
        socket->Publish(_name, std::move(data));
    }
}

Socket::Socket(std::string url, std::shared_ptr<platform::IWebSocketTransport> transport,
               ReconnectPolicy policy)
    : _url(std::move(url)), _transport(std::move(transport)), _policy(policy) {
}

Socket::~Socket() {
    if (_connection) {
        _connection->Close();
    }
}

// After a lost connection this opens at once instead of waiting for the pending delay; that timer
// then finds a newer generation and does nothing. While an earlier Disconnect is still closing, it
// only restores the wish, and the close then leads to a reconnect.
void Socket::Connect() {
    _wantConnected = true;
    if (_state == State::Closed) {
        Open();
    }
}

void Socket::Disconnect() {
    // Cleared before the close, because OnTransportClosed reads it to decide on a reconnect.
    // Between attempts there is no connection to close, and the waiting timer checks this flag.
    _wantConnected = false;
    if (_connection) {
        _connection->Close();
    }
}

void Socket::Open() {
    // Raised before the transport is called, so events of the previous connection no longer match.
    // Cids can start again at 1 because the close has emptied _acks.
    ++_generation;
    _state = State::Connecting;
    _nextCid = 1;
    _id.clear();
    _authTokenWithdrawn = false;
    _connection =
        _transport->Connect(_url, std::make_shared<TransportHandler>(weak_from_this(), _generation));
}

void Socket::OnTransportOpen(std::uint64_t generation) {
    // A stale or repeated open event must not send a second handshake.
    if (generation != _generation || _state != State::Connecting) {
        return;
    }
    _state = State::Handshaking;
    _lastReceived = _transport->Now();
    Ordered data = Ordered::object();
    auto token = AuthToken();
    data["authToken"] = token ? Ordered(*token) : Ordered(nullptr);
    // The one event Send lets through before the state is Open. A null answer means the connection
    // ended first, which OnTransportClosed deals with.
    Send(
        "#handshake", std::move(data),
        [this](const WebsocketMessage* answer) {
            if (answer) {
                OnHandshakeAnswer(*answer);
            }
        },
        true);
    if (_listener) {
        _listener->OnConnected(*this);
    }
    std::weak_ptr<Socket> weak = weak_from_this();
    _transport->PostDelayed(HandshakeTimeout, [weak, generation]() {
        auto self = weak.lock();
        if (self && self->_generation == generation && self->_state == State::Handshaking) {
            log::Lumbermill::LogError("Realtime: no answer to the handshake; reconnecting");
            self->_connection->Close();
        }
    });
}

void Socket::OnTransportMessage(std::uint64_t generation, const std::string& text) {
    if (generation != _generation) {
        return;
    }
    // Taken ahead of all checks, so any frame of this connection, even one that cannot be decoded,
    // counts as a sign of life for WatchPing.
    _lastReceived = _transport->Now();
    if (text == "#1") {
        if (_listener) {
            _listener->OnMessage(text);
        }
        // The ping and its answer are bare texts, not JSON frames, so this goes past Send and
        // works before the state is Open too.
        SendText("#2");
        return;
    }
    auto decoded = WebsocketConverter::ReadJson(text);
    if (decoded && decoded->type == WebsocketMessageType::SetToken) {
        if (auto* setToken = decoded->DataAs<SocketSetToken>()) {
            // Before the frame reaches the traffic log.
            log::Lumbermill::RegisterSecret(setToken->token);
        }
    }
    if (_listener) {
        _listener->OnMessage(text);
    }
    if (text.empty()) {
        return;
    }
    if (!decoded) {
        // One line per dropped frame; the connection carries on.
        log::Lumbermill::LogError("Realtime: dropped a frame that cannot be decoded (" + decoded.error() +
                                  "): " + log::Lumbermill::Excerpt(text, ShownFrameText));
        return;
    }
    const WebsocketMessage& message = decoded.value();
    switch (message.type) {
    // The handshake answer takes the same path as the others, as its callback is also kept in
    // _acks.
    case WebsocketMessageType::IsAuthenticated:
    case WebsocketMessageType::AckReceive:
        OnAck(message);
        break;
    case WebsocketMessageType::Publish:
        // A channel whose #subscribe is still unanswered counts as listened to, so a publication
        // that overtakes the answer is kept.
        if (const Publication& publish = message.publication; !IsListeningTo(publish.channel)) {
            log::Lumbermill::LogError("Realtime: dropped a publication on a channel this client has not "
                                      "subscribed: " +
                                      log::Lumbermill::Excerpt(publish.channel, ShownFrameText));
        } else if (_listener) {
            _listener->OnChannelEvent(publish);
        }
        break;
    case WebsocketMessageType::SetToken:
        if (auto* setToken = message.DataAs<SocketSetToken>()) {
            // Stored before the listener is called, which is promised that the next handshake
            // offers this token.
            SetAuthToken(setToken->token);
            if (_listener) {
                _listener->OnSetAuthToken(setToken->token, *this);
            }
        }
        break;
    case WebsocketMessageType::RemoveToken:
        _authTokenWithdrawn = true;
        break;
    case WebsocketMessageType::Listen:
        if (_listener) {
            _listener->OnListen();
        }
        break;
    case WebsocketMessageType::Event:
    case WebsocketMessageType::None:
        break; // no handlers of other named events
    }
}

void Socket::OnAck(const WebsocketMessage& message) {
    if (!message.rid) {
        return;
    }
    auto it = _acks.find(*message.rid);
    if (it == _acks.end()) {
        return; // answers to publications are not awaited
    }
    // Taken out of the map before the call: the callback may send frames that add to _acks, and a
    // second answer with the same rid must find nothing.
    auto callback = std::move(it->second);
    _acks.erase(it);
    callback(&message);
}

void Socket::OnHandshakeAnswer(const WebsocketMessage& message) {
    if (_state != State::Handshaking) {
        return;
    }
    if (message.error) {
        log::Lumbermill::LogError("Realtime: the server refused the handshake: " + message.error->dump());
        // The close leads to the usual reconnect. WatchStability has not started, so the waits
        // keep growing while the server refuses.
        _connection->Close();
        return;
    }
    // Set before the listener and the sends below, since Send would queue their frames in any
    // other state.
    _state = State::Open;
    WatchStability(_generation);
    bool isAuthenticated = false;
    if (auto* authentication = message.DataAs<SocketAuthentication>()) {
        _id = authentication->id;
        _pingTimeout = std::chrono::milliseconds(authentication->pingTimeout);
        isAuthenticated = authentication->isAuthenticated;
    }
    if (_listener) {
        _listener->OnAuthentication(*this, isAuthenticated);
    }
    // Subscriptions go out before the waiting frames. A channel the listener subscribed during
    // OnAuthentication already has a pending cid and is skipped.
    for (auto& entry : _channels) {
        if (!entry.subscribed && entry.pendingCid == 0) {
            SendSubscribe(entry);
        }
    }
    // Moved out first, because Send puts a frame back into _outbox if the state is no longer Open.
    auto waiting = std::move(_outbox);
    _outbox.clear();
    for (auto& frame : waiting) {
        Send(frame.event, std::move(frame.data), nullptr, frame.withCid);
    }
    if (_pingTimeout.count() > 0) {
        WatchPing(_generation);
    }
}

// Sleeps until the timeout would run out if nothing more came, then looks again. With a timeout of
// 20000 ms and the last frame 5000 ms ago it waits 15000 ms; a frame received meanwhile starts
// another round for the time then left. The floor of 1 ms keeps the wait positive when the timeout
// has already passed or rounding gave 0.
void Socket::WatchPing(std::uint64_t generation) {
    std::weak_ptr<Socket> weak = weak_from_this();
    auto silentFor = _transport->Now() - _lastReceived;
    auto wait = std::max<std::chrono::milliseconds>(
        std::chrono::duration_cast<std::chrono::milliseconds>(_pingTimeout - silentFor),
        std::chrono::milliseconds(1));
    _transport->PostDelayed(wait, [weak, generation]() {
        auto self = weak.lock();
        if (!self || self->_generation != generation || self->_state != State::Open) {
            return;
        }
        if (self->_transport->Now() - self->_lastReceived >= self->_pingTimeout) {
            log::Lumbermill::LogError("Realtime: no ping from the server within its timeout; reconnecting");
            self->_connection->Close();
            return;
        }
        self->WatchPing(generation);
    });
}

void Socket::WatchStability(std::uint64_t generation) {
    std::weak_ptr<Socket> weak = weak_from_this();
    _transport->PostDelayed(_policy.stableAfter, [weak, generation]() {
        auto self = weak.lock();
        if (self && self->_generation == generation && self->_state == State::Open) {
            self->_reconnectAttempt = 0;
        }
    });
}

void Socket::OnTransportClosed(std::uint64_t generation, int code, const std::string& reason) {
    if (generation != _generation) {
        return;
    }
    // Read before the state is overwritten. Handshaking counts as open, because the transport was.
    bool wasOpen = _state != State::Connecting;
    _state = State::Closed;
    _connection.reset();
    // The entries stay and lose only their connection state, so the next handshake answer
    // subscribes them again.
    for (auto& entry : _channels) {
        entry.subscribed = false;
        entry.pendingCid = 0;
    }
    // Emptied before the callbacks run, so nothing they do can change the map being walked. On
    // null a subscribe callback keeps its handler for the next connection, while an unsubscribe
    // callback reports the end without an error.
    auto acks = std::move(_acks);
    _acks.clear();
    for (auto& [cid, callback] : acks) {
        callback(nullptr);
    }
    if (_listener) {
        if (wasOpen) {
            _listener->OnDisconnected(*this, code, reason);
        } else {
            _listener->OnConnectError(*this, reason);
        }
    }
    // Checked after the listener, which may have called Disconnect, or Connect, whose new
    // generation makes the timer below do nothing.
    if (!_wantConnected) {
        return;
    }
    // The first loss counts as attempt 0 and waits 375 to 500 ms with the policy's defaults.
    // Attempt 5 would reach 16000 ms, is capped at 10000 and waits 7500 to 10000 ms.
    _lastReconnectDelay = _policy.DelayFor(_reconnectAttempt++, _random);
    log::Lumbermill::Log("Realtime: connection ended (" + std::to_string(code) + " " + reason +
                         "); reconnecting in " + std::to_string(_lastReconnectDelay.count()) + " ms");
    std::weak_ptr<Socket> weak = weak_from_this();
    _transport->PostDelayed(_lastReconnectDelay, [weak, generation]() {
        auto self = weak.lock();
        if (self && self->_wantConnected && self->_state == State::Closed &&
            self->_generation == generation) {
            self->Open();
        }
    });
}

// The pointer leads into _channels and must not be kept across adding or removing an entry.
Socket::ChannelEntry* Socket::Find(const std::string& channel) {
    auto it = std::find_if(_channels.begin(), _channels.end(),
                           [&](const ChannelEntry& entry) { return entry.name == channel; });
    return it == _channels.end() ? nullptr : &*it;
}

bool Socket::IsSubscribed(const std::string& channel) const {
    return std::any_of(_channels.begin(), _channels.end(),
                       [&](const ChannelEntry& entry) { return entry.name == channel && entry.subscribed; });
}

bool Socket::HasChannel(const std::string& channel) const {
    return std::any_of(_channels.begin(), _channels.end(),
                       [&](const ChannelEntry& entry) { return entry.name == channel; });
}

// Wider than IsSubscribed, as it includes unanswered subscriptions; narrower than HasChannel,
// which also finds channels that were refused or wait for a connection.
bool Socket::IsListeningTo(std::string_view channel) const {
    return std::any_of(_channels.begin(), _channels.end(), [&](const ChannelEntry& entry) {
        return entry.name == channel && (entry.subscribed || entry.pendingCid != 0);
    });
}

void Socket::Subscribe(const std::string& channel, AckHandler handler) {
    ChannelEntry* entry = Find(channel);
    if (!entry) {
        _channels.push_back(ChannelEntry{channel});
        entry = &_channels.back();
    }
    if (entry->subscribed) {
        if (handler) {
            handler(channel, std::nullopt, std::nullopt);
        }
        return;
    }
    // While a subscription is pending, a new handler replaces the earlier one and no second frame
    // goes out.
    if (handler) {
        entry->handler = std::move(handler);
    }
    if (_state == State::Open && entry->pendingCid == 0) {
        SendSubscribe(*entry);
    }
}

void Socket::SendSubscribe(ChannelEntry& entry) {
    Ordered data = Ordered::object();
    data["channel"] = entry.name;
    // Must equal the cid Send is about to take, so no other frame may be sent between here and
    // that call.
    entry.pendingCid = _nextCid;
    int cid = _nextCid;
    std::string name = entry.name;
    Send(
        "#subscribe", std::move(data),
        [this, name, cid](const WebsocketMessage* answer) {
            // Looked up again by name, since the entry may have moved or gone. If a channel is
            // subscribed with cid 5, unsubscribed with 6 and subscribed again with 7, answer 5 no
            // longer matches pendingCid and only answer 7 counts.
            ChannelEntry* current = Find(name);
            if (!answer || !current || current->pendingCid != cid) {
                return; // connection lost (subscribed again later) or unsubscribed meanwhile
            }
            current->pendingCid = 0;
            // A refused channel stays in the list, neither subscribed nor pending, so a later
            // Subscribe or the next connection tries again.
            if (answer->error) {
                log::Lumbermill::LogError("Realtime: the server refused the subscription to " + name + ": " +
                                          answer->error->dump());
            } else {
                current->subscribed = true;
            }
            // Taken out before the call, because the handler may add or remove channels, after
            // which `current` must not be used.
            if (auto handler = std::move(current->handler)) {
                current->handler = nullptr;
                handler(name, answer->error, std::nullopt);
            }
        },
        true);
}

void Socket::Unsubscribe(const std::string& channel, AckHandler handler) {
    // Removed at once, not on the answer: publications still under way are then dropped, and a
    // late subscribe answer finds no entry.
    _channels.erase(std::remove_if(_channels.begin(), _channels.end(),
                                   [&](const ChannelEntry& entry) { return entry.name == channel; }),
                    _channels.end());
    if (_state != State::Open) {
        // The server keeps no subscriptions of a closed connection.
        if (handler) {
            handler(channel, std::nullopt, std::nullopt);
        }
        return;
    }
    AckCallback callback;
    if (handler) {
        callback = [channel, handler = std::move(handler)](const WebsocketMessage* answer) {
            handler(channel, answer ? answer->error : std::nullopt, std::nullopt);
        };
    }
    Send("#unsubscribe", Ordered(channel), std::move(callback), true);
}

void Socket::Publish(const std::string& channel, engine::json::Ordered data) {
    Ordered frameData = Ordered::object();
    frameData["channel"] = channel;
    frameData["data"] = std::move(data);
    Send("#publish", std::move(frameData), nullptr, true);
}

void Socket::Emit(const std::string& event, engine::json::Ordered data) {
    // Without a cid no answer can be matched to the event.
    Send(event, std::move(data), nullptr, false);
}

void Socket::Send(const std::string& event, engine::json::Ordered data, AckCallback callback, bool withCid) {
    if (event != "#handshake" && _state != State::Open) {
        // Publications and emits wait for the handshake answer (subscriptions are kept per channel instead).
        _outbox.push_back(Outgoing{event, std::move(data), withCid});
        return;
    }
    Ordered frame = Ordered::object();
    frame["event"] = event;
    frame["data"] = std::move(data);
    if (withCid) {
        int cid = _nextCid++;
        frame["cid"] = cid;
        if (callback) {
            // Stored before the text is sent, so the answer finds its callback however soon it
            // comes.
            _acks.emplace(cid, std::move(callback));
        }
    }
    SendText(engine::json::DumpText(frame));
}

void Socket::SendText(const std::string& text) {
    if (!_connection) {
        return;
    }
    _connection->Send(text);
    if (_listener) {
        _listener->OnSent(text);
    }
}

} // namespace cardroom::net::socketcluster
