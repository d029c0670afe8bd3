/*
 * Runs the realtime channel's life and keeps the session token for HTTP requests. ConnectWebsocket
 * replaces the socket and wires its callbacks to this service through a shared target, which the
 * destructor empties first. Room acknowledgements pass from the current socket through a relay
 * into a subject owned here, so their subscribers outlast a socket. Sends and subscriptions need
 * ConnectWebsocket to have run before.
 */
#include "net/BaseNetworkService.h"

#include "log/Lumbermill.h"

#include <utility>

namespace cardroom::net {

namespace {

// The token goes into the query string as it is when it is a JWT (letters, digits, "-", "_", "."); anything
// else is percent-encoded so that it cannot change the address.
std::string QueryValue(const std::string& value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned, so that bytes from 0x80 up stay positive and c >> 4 remains a valid index into
    // hex.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: "+" is 0x2B, so 2 and then 11 pick "2" and "B", giving "%2B".
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

} // namespace

BaseNetworkService::BaseNetworkService(std::shared_ptr<platform::IHttpClient> http,
                                       WebsocketContext websocketContext, std::function<std::string()> userId)
    : _http(std::move(http)), _websocketContext(std::move(websocketContext)), _userId(std::move(userId)),
      _callbackTarget(std::make_shared<CallbackTarget>()) {
    _callbackTarget->service = this;
    // Dispatcher() and ObserveEvent dereference this pointer unchecked, so it must be set here.
    if (!_websocketContext.dispatcher) {
        _websocketContext.dispatcher = &engine::MainThreadDispatcher::Main();
    }
    // Every stream is made up front because EventStreamOf and ObserveEvent look it up with at(),
    // which throws for a missing code.
    for (auto code : AllWebsocketHandlingEvents) {
        _eventStreams.try_emplace(code);
    }
}

BaseNetworkService::~BaseNetworkService() {
    DetachCallbacks();
    _roomChannelRelay.Dispose();
    _websocket.reset();
}

void BaseNetworkService::DetachCallbacks() {
    // Callbacks hold this mutex for their whole run, so taking it waits for one running on another
    // thread; later ones find a null service and do nothing.
    std::lock_guard lock(_callbackTarget->mutex);
    _callbackTarget->service = nullptr;
}

void BaseNetworkService::SetAuthorizationToken(std::string jwt) {
    if (!jwt.empty()) {
        log::Lumbermill::RegisterSecret(jwt);
    }
    _authorizationToken = std::move(jwt);
}

void BaseNetworkService::ConnectWebsocket(const std::string& jwt) {
    if (!jwt.empty()) {
        log::Lumbermill::RegisterSecret(jwt);
    }
    // The relay belongs to the old socket, so it is dropped before that socket is released.
    _roomChannelRelay.Dispose();
    _websocket.reset();
    // Asked anew on each connect, so a changed user is picked up; without a provider the id is
    // empty.
    auto userId = _userId ? _userId() : std::string();
    _websocket = std::make_shared<Websocket>(
        WebsocketUrl() + QueryValue(jwt), std::move(userId),
        [target = _callbackTarget] {
            std::lock_guard lock(target->mutex);
            if (target->service) {
                target->service->SocketAuthenticated();
            }
        },
        [target = _callbackTarget](const Publication& publication) {
            std::lock_guard lock(target->mutex);
            if (target->service) {
                target->service->OnWebsocketEvent(publication);
            }
        },
        _websocketContext);
    _websocket->SetConnectionLostHandler([target = _callbackTarget] {
        std::lock_guard lock(target->mutex);
        if (target->service) {
            target->service->SocketConnectionLost();
        }
    });
    _roomChannelRelay = _websocket->OnRoomChannelClient(
        [this](const std::string& name, const std::optional<engine::json::Value>& error,
               const std::optional<engine::json::Value>& data) {
            _roomChannelClient.OnNext({name, error, data});
        });
    // Connect comes last, once the lost-connection handler and the relay are in place, so that
    // neither can miss an early event.
    _websocket->Connect();
}

void BaseNetworkService::DisconnectWebsocket() {
    if (_websocket) {
        // The socket object is kept, so later sends still go to it and skip the "Not connected"
        // branch.
        _websocket->Disconnect();
    }
}

void BaseNetworkService::SendMessageUserChannel(const BaseWebsocketBody& body) {
    if (!_websocket) {
        log::Lumbermill::LogError("Not connected: dropped " + body.eventName);
        return;
    }
    _websocket->PublishUserChannel(body.ToJsonObject());
}

void BaseNetworkService::SendMessageRoomChannel(const BaseWebsocketBody& body) {
    if (!_websocket) {
        log::Lumbermill::LogError("Not connected: dropped " + body.eventName);
        return;
    }
    _websocket->PublishRoomChannel(body.ToJsonObject());
}

void BaseNetworkService::SubscribeRoomChannel(const std::string& roomId) {
    if (!_websocket) {
        log::Lumbermill::LogError("Not connected: cannot subscribe room " +
                                  log::Lumbermill::Excerpt(roomId, 80));
        return;
    }
    _websocket->SubscribeRoomChannel(roomId);
}

void BaseNetworkService::UnsubscribeRoomChannel(AckHandler handler) {
    if (!_websocket) {
        if (handler) {
            // Called before this method returns, so a caller waiting for the acknowledgement can
            // go on without a channel.
            handler("", std::nullopt, std::nullopt);
        }
        return;
    }
    _websocket->UnsubscribeRoomChannel(std::move(handler));
}

engine::Subscription BaseNetworkService::OnRoomChannelClient(AckHandler handler) {
    if (!handler) {
        return {};
    }
    return _roomChannelClient.Subscribe([handler = std::move(handler)](const RoomChannelAck& ack) {
        handler(ack.name, ack.error, ack.data);
    });
}

void BaseNetworkService::LogRequestNotSent(RequestType type, const char* reason) {
    log::Lumbermill::LogError("Request " + std::to_string(static_cast<int>(type)) + " not sent: " + reason);
}

} // namespace cardroom::net
