#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "net/BaseNetworkService.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace cardroom::net {

// What NetworkService needs to be made.
struct NetworkServiceOptions {
    // The game server's host, with its port when it is not 443 ("127.0.0.1:8443").
    std::string host;
    std::shared_ptr<platform::IHttpClient> http;
    WebsocketContext websocket;
    // The signed-in player's user id (the profile's UserId), read when the channel is opened.
    std::function<std::string()> userId;
};

// The one NetworkService of the run: the endpoint table, the welcome on authentication, and the decoding of
// publications into the event streams.
class NetworkService : public BaseNetworkService {
public:
    using ReceivedEventHandler =
        std::function<void(int eventId, const std::string& channel, const std::string& rawData)>;

    explicit NetworkService(NetworkServiceOptions options);
    ~NetworkService() override;

    const std::string& Domain() const override { return _domain; }
    const std::string& WebsocketUrl() const override { return _websocketUrl; }
    const std::map<RequestType, std::string>& Endpoints() const override { return _endpoints; }

    // Raises OnSocketAuthenticated, then publishes the welcome message on the user channel.
    void SocketAuthenticated() override;

    // A payload of a decoded code (2, 4, 5, 7, 9, 14, 21, 27, 32, 37) becomes a new body on that code's
    // stream; then, for every code, OnReceivedWebSocketEvent is raised. The channel is not consulted. A
    // payload that does not fit its body is logged and dropped: no stream update, no notice.
    void OnWebsocketEvent(const Publication& publication) override;
    // The same for a publication given as text.
    void OnWebsocketEvent(int eventId, std::string_view channel, std::string_view rawData);
    void SocketConnectionLost() override;

    // Sets every stream to none.
    void ClearEventStream();
    // Sets the stream of one code to none.
    void ClearEventStream(WebsocketHandlingEvents code);

    // Called on the main thread after the socket's start-up exchange.
    engine::Subscription OnSocketAuthenticated(std::function<void()> handler);
    // Whether the realtime socket is up: false until its first start-up exchange, false again (on the main
    // thread) when the open connection ends, true after each exchange. A new observer gets the value at once.
    engine::Observable<bool> IsSocketConnected() const { return _socketConnected.AsObservable(); }
    bool SocketConnected() const { return _socketConnected.Value(); }
    // Called on the TRANSPORT thread for every publication, after any decoding.
    engine::Subscription OnReceivedWebSocketEvent(ReceivedEventHandler handler);

    // True for the codes whose payload is decoded into a body.
    static bool IsDecodedEvent(int eventId);
    // The body of a decoded code's payload; none (with `error` set) when the payload does not fit or the code
    // is not decoded.
    static EventBody DecodeEventBody(int eventId, std::string_view rawData, std::string& error);
    static EventBody DecodeEventBody(const Publication& publication, std::string& error);

private:
    struct ReceivedEvent {
        int eventId;
        std::string channel;
        std::string rawData;
    };

    std::string _domain;
    std::string _websocketUrl;
    std::map<RequestType, std::string> _endpoints;
    engine::Subject<bool> _socketAuthenticated;
    engine::ReactiveProperty<bool> _socketConnected{false};
    engine::Subject<ReceivedEvent> _receivedWebSocketEvent;
};

} // namespace cardroom::net
