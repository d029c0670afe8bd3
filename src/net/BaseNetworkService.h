#pragma once

#include "engine/json/Json.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "net/BaseRequest.h"
#include "net/RequestInfo.h"
#include "net/RequestType.h"
#include "net/Websocket.h"
#include "net/bodies/BaseWebsocketBody.h"
#include "net/bodies/BaseWebsocketReceiveBody.h"
#include "net/bodies/WebsocketHandlingEvents.h"
#include "platform/Http.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace cardroom::net {

// The client's one way to the game server: HTTPS requests to the endpoint table, and the realtime channel
// with its per-code event streams.
//
// Threads: requests are issued on the main thread and their handlers run there. Event streams are set on the
// transport thread; observe them with ObserveEvent (or ObserveOnMainThread) to take delivery on the main
// thread, in the order the bodies were set.
class BaseNetworkService {
public:
    using EventBody = std::shared_ptr<const BaseWebsocketReceiveBody>;
    // The last decoded body of one code; empty is none.
    using EventStream = engine::ReactiveProperty<EventBody>;
    using AckHandler = socketcluster::AckHandler;

    BaseNetworkService(std::shared_ptr<platform::IHttpClient> http, WebsocketContext websocketContext,
                       std::function<std::string()> userId);
    virtual ~BaseNetworkService();
    BaseNetworkService(const BaseNetworkService&) = delete;
    BaseNetworkService& operator=(const BaseNetworkService&) = delete;

    // "https://<host>/api", without a trailing slash.
    virtual const std::string& Domain() const = 0;
    // "wss://<host>/socket/socketcluster/?token=", to which the session token is appended.
    virtual const std::string& WebsocketUrl() const = 0;
    // The path below Domain of every request type.
    virtual const std::map<RequestType, std::string>& Endpoints() const = 0;

    // POSTs info.requestBody to Domain + "/" + Endpoints[info.type]; returns at once. Once a session token is
    // set, "Authorization: Bearer <token>" goes with it (after "Content-type", before `headers`).
    template <class T, class K>
    void RequestPost(const RequestInfo<T, K>& info, const RequestHeaders& headers = {}) {
        auto endpoint = Endpoints().find(info.type);
        if (endpoint == Endpoints().end() || !_http) {
            const char* reason = _http ? "no endpoint for the request type" : "no HTTP client";
            LogRequestNotSent(info.type, reason);
            if (info.requestHandler.fail) {
                info.requestHandler.fail(0, reason);
            }
            return;
        }
        RequestHeaders all;
        if (!_authorizationToken.empty()) {
            all.emplace_back("Authorization", "Bearer " + _authorizationToken);
        }
        all.insert(all.end(), headers.begin(), headers.end());
        auto request = std::make_shared<BaseRequest<T, K>>(_http, Domain() + "/" + endpoint->second, "POST",
                                                           info.requestBody, info.requestHandler.success,
                                                           info.requestHandler.fail, all);
        request->SendRequest();
    }

    // The session token from the sign-in answer, sent as a bearer token on every later request ("" stops it).
    // It is kept out of every log line.
    void SetAuthorizationToken(std::string jwt);

    // Opens the realtime channel with WebsocketUrl + jwt for the current user; a previous channel is closed.
    void ConnectWebsocket(const std::string& jwt);
    // Closes the channel for good (application quit).
    void DisconnectWebsocket();
    // Publish `body` on the user's / the room's server channel. Without a channel the body is dropped and
    // logged.
    void SendMessageUserChannel(const BaseWebsocketBody& body);
    void SendMessageRoomChannel(const BaseWebsocketBody& body);
    void SubscribeRoomChannel(const std::string& roomId);
    // Without a room channel (or without a connection) `handler` is called at once with ("", none, none).
    virtual void UnsubscribeRoomChannel(AckHandler handler = {});
    // Results of room subscriptions, on the main thread. Handlers added before the channel exists hear the
    // channel made later.
    engine::Subscription OnRoomChannelClient(AckHandler handler);

    // The socket finished its start-up exchange (main thread).
    virtual void SocketAuthenticated() = 0;
    // Main thread: the open socket connection ended; it is being reopened.
    virtual void SocketConnectionLost() {}
    // A publication arrived (transport thread; a view of the frame, valid during the call).
    virtual void OnWebsocketEvent(const Publication& publication) = 0;

    // One stream per WebsocketHandlingEvents code, all fifteen, each initially none.
    std::map<WebsocketHandlingEvents, EventStream>& EventStreams() { return _eventStreams; }
    const std::map<WebsocketHandlingEvents, EventStream>& EventStreams() const { return _eventStreams; }
    EventStream& EventStreamOf(WebsocketHandlingEvents code) { return _eventStreams.at(code); }

    // The bodies of `code` that are a TBody, delivered on the main thread (the current one first); none and
    // bodies of another type are skipped.
    template <class TBody>
    engine::Observable<std::shared_ptr<const TBody>> ObserveEvent(WebsocketHandlingEvents code) const {
        return _eventStreams.at(code)
            .AsObservable()
            .ObserveOnMainThread(*_websocketContext.dispatcher)
            .Select([](const EventBody& body) { return std::dynamic_pointer_cast<const TBody>(body); })
            .Where([](const std::shared_ptr<const TBody>& body) { return body != nullptr; });
    }

    // Reads a publication's payload as T (unknown keys ignored, absent keys left at their zero value).
    template <class T> static engine::json::Result<T> DeserializeEvent(std::string_view json) {
        return engine::json::Parse<T>(json);
    }

protected:
    // Stops the socket's callbacks from reaching this service (waits for one that is running). A derived
    // service calls it first thing in its destructor, so that no callback meets it half destroyed.
    void DetachCallbacks();

    const std::shared_ptr<Websocket>& CurrentWebsocket() const { return _websocket; }
    engine::MainThreadDispatcher& Dispatcher() const { return *_websocketContext.dispatcher; }

private:
    static void LogRequestNotSent(RequestType type, const char* reason);

    std::shared_ptr<platform::IHttpClient> _http;
    WebsocketContext _websocketContext;
    std::function<std::string()> _userId;
    std::string _authorizationToken;
    // What the socket's callbacks reach: the service until it is destroyed, then nothing. A callback already
    // running on the transport thread finishes before the destructor goes on.
    struct CallbackTarget {
        std::recursive_mutex mutex;
        BaseNetworkService* service = nullptr;
    };
    std::shared_ptr<CallbackTarget> _callbackTarget;
    std::shared_ptr<Websocket> _websocket;
    engine::Subscription _roomChannelRelay;
    struct RoomChannelAck {
        std::string name;
        std::optional<engine::json::Value> error;
        std::optional<engine::json::Value> data;
    };
    engine::Subject<RoomChannelAck> _roomChannelClient;
    std::map<WebsocketHandlingEvents, EventStream> _eventStreams;
};

} // namespace cardroom::net
