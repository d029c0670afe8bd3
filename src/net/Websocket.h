#pragma once

#include "engine/json/Json.h"
#include "engine/process/ApplicationEvents.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "net/Publication.h"
#include "net/socketcluster/AckHandler.h"
#include "net/socketcluster/ReconnectPolicy.h"
#include "platform/WebSocketTransport.h"

#include <functional>
#include <memory>
#include <string>

namespace cardroom::net {

class WebsocketAuthTokenStore;

// What a Websocket needs of the program; the application context provides one.
struct WebsocketContext {
    // The WSS transport (its thread is the "transport thread" below).
    std::shared_ptr<platform::IWebSocketTransport> transport;
    // Where the socket's auth token lives across runs ("WebsocketAuthToken"). Main thread only. May be null
    // (nothing is kept; every run handshakes without a token).
    std::shared_ptr<WebsocketAuthTokenStore> authTokens;
    // The main thread's queue.
    engine::MainThreadDispatcher* dispatcher = &engine::MainThreadDispatcher::Main();
    // Back-off between reconnection attempts after a dropped connection.
    socketcluster::ReconnectPolicy reconnect;
    // The application's quit notice: Connect() arranges that the socket is disconnected on quit. May be null
    // (the owner then calls Disconnect(); destruction disconnects as well).
    engine::ApplicationEvents* applicationEvents = nullptr;
};

// The realtime channel to the game server: one SocketCluster connection and its four channels,
//   "user_<userId>_client" (subscribed once the server sends "listen"), "user_<userId>_server" (publish
//   only), "room_<roomId>_client" (subscribed by SubscribeRoomChannel), "room_<roomId>_server" (publish
//   only).
//
// Threads: every public method may be called from the main thread (or any thread) and returns at once; the
// work is queued to the transport thread, in call order. Callbacks:
//   - OnWebsocketEvent(publication): on the TRANSPORT thread, once per decoded publication, in arrival order;
//     the publication is a view of the frame, valid during the call. Whoever keeps state from it hops to the main thread (observable streams do that).
//   - OnAuthenticated(): on the MAIN thread, after the user channels exist and their subscription is sent,
//     once per "listen" from the server (again after every reconnection).
//   - OnRoomChannelClient handlers and UnsubscribeRoomChannel handlers: on the MAIN thread.
//
// A dropped connection is reopened with back-off; the new handshake offers the stored token and the server's
// start-up exchange runs again ("#setAuthToken", "listen", so OnAuthenticated again). Channels that exist are
// subscribed again after each handshake answer (the user channel and the current room's). A publication on
// any other channel is dropped with a log line. Publications made while the connection is down are sent, in
// order, once it is back. Destruction disconnects.
class Websocket {
public:
    using EventHandler = std::function<void(const Publication&)>;
    using AckHandler = socketcluster::AckHandler;

    Websocket(std::string url, std::string userId, std::function<void()> onAuthenticated,
              EventHandler onWebsocketEvent, WebsocketContext context);
    ~Websocket();
    Websocket(const Websocket&) = delete;
    Websocket& operator=(const Websocket&) = delete;

    // Opens the connection and starts the exchange: handshake with the stored token (or null), then the
    // server's "#setAuthToken" ("MobileAuth" is emitted and the token stored) and "listen" (user channels).
    void Connect();

    // Closes for good (no reconnection). Used on application quit; harmless when not connected.
    void Disconnect();

    // Called on the MAIN thread when an open connection ends, unless Disconnect() ended it; the socket is
    // reopened with back-off, and OnAuthenticated marks its return. Set before Connect().
    void SetConnectionLostHandler(std::function<void()> handler);

    // Publishes a body on "user_<userId>_server" / "room_<roomId>_server" as the "data" of a "#publish"
    // frame. The body must be a JSON object (a realtime body written with engine::json::ToJson); the text
    // overloads take its compact JSON text. Publishing on the room channel before SubscribeRoomChannel is
    // dropped with a log line.
    void PublishUserChannel(const engine::json::Ordered& body);
    void PublishUserChannel(const std::string& jsonBody);
    void PublishRoomChannel(const engine::json::Ordered& body);
    void PublishRoomChannel(const std::string& jsonBody);

    // Creates the room channels of `roomId` and subscribes the room client channel; a previous room's client
    // channel is unsubscribed (its publications are dropped from then on, and it is not subscribed again
    // after a reconnection). An id that is not a room id (net/RoomId.h) is refused with a log line and
    // nothing changes. When the server acknowledges the subscription, every OnRoomChannelClient handler is
    // called with (room client channel name, error, none): error is none on success and the server's error
    // object when it refused.
    void SubscribeRoomChannel(const std::string& roomId);

    // Unsubscribes the room client channel (handler called on the acknowledgement with the channel name) and
    // the room server channel (no handler). Without a room channel, `handler` is called with ("", none,
    // none). The room handles stay set.
    void UnsubscribeRoomChannel(AckHandler handler = {});

    // Adds a handler of room subscription results; disposing the returned handle removes it.
    engine::Subscription OnRoomChannelClient(AckHandler handler);

    // The stored socket auth token ("" when there is none). Main thread.
    std::string WebsocketAuthToken() const;
    void SetWebsocketAuthToken(const std::string& token);

    const std::string& Url() const { return _url; }
    const std::string& UserId() const { return _userId; }

    // Channel names of this user and of a room.
    static std::string UserClientChannel(const std::string& userId) { return "user_" + userId + "_client"; }
    static std::string UserServerChannel(const std::string& userId) { return "user_" + userId + "_server"; }
    static std::string RoomClientChannel(const std::string& roomId) { return "room_" + roomId + "_client"; }
    static std::string RoomServerChannel(const std::string& roomId) { return "room_" + roomId + "_server"; }

private:
    struct State;

    std::string _url;
    std::string _userId;
    WebsocketContext _context;
    std::shared_ptr<State> _state; // shared with the transport thread's callbacks
};

} // namespace cardroom::net
