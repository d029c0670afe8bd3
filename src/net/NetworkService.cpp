/*
 * Turns publications from the realtime socket into typed bodies on per-event streams, and supplies
 * the addresses and endpoint paths the base service asks for. A publication is decoded first, its
 * body is set on the stream of its code, and raw listeners are told last; a failed decode stops
 * before both. Connection state runs beside this: authentication and loss of the socket flip one
 * reactive flag, and authentication also notifies subscribers and sends the welcome.
 */
#include "net/NetworkService.h"

#include "log/Lumbermill.h"
#include "net/EventBodies.h"
#include "net/SimdJsonReader.h"
#include "net/bodies/WelcomeBody.h"

#include <utility>

namespace cardroom::net {

namespace {

// A publication given as text: read through simdjson's DOM, and by the JSON layer for what it refuses (with
// the JSON layer's answer and message).
template <class T> BaseNetworkService::EventBody Decode(std::string_view payloadText, std::string& error) {
    auto body = SimdJsonReader::Parse<T>(payloadText);
    if (!body) {
        error = body.error();
        return nullptr;
    }
    // The body becomes shared and const, so several listeners can hold the same one and none can
    // alter it for the others.
    return std::make_shared<const T>(std::move(body).value());
}

} // namespace

// The host is copied into both URLs, while the other options are moved into the base, which is
// initialized first and leaves the host untouched.
NetworkService::NetworkService(NetworkServiceOptions options)
    : BaseNetworkService(std::move(options.http), std::move(options.websocket), std::move(options.userId)),
      _domain("https://" + options.host + "/api"),
      _websocketUrl("wss://" + options.host + "/socket/socketcluster/?token="),
      _endpoints{
          {RequestType::GetRooms, "config/getRooms"},
          {RequestType::UserAuth, "auth/dev"},
          {RequestType::UpdateSettings, "updateSettings"},
          {RequestType::UpdateUserInfo, "userUpdates"},
          {RequestType::GetStoreItems, "config/getStoreItems"},
          {RequestType::CheckLevelUp, "checkLevelUp"},
          {RequestType::CheckNotifications, "checkNotifications"},
          {RequestType::MagicCardsOpened, "magicCardsOpened"},
          {RequestType::MagicCardsData, "magicCardsData"},
          {RequestType::FacebookAuth, "auth/fb"},
          {RequestType::AppleAuth, "auth/dev"},
          {RequestType::GoogleAuth, "auth/dev"},
          {RequestType::WheelData, "wheel/data"},
          {RequestType::WheelRolled, "wheel/rolled"},
          {RequestType::TryViewVideo, "try_view_video"},
          {RequestType::VideoViewed, "video_viewed"},
          {RequestType::GetOffers, "getOffers"},
          {RequestType::RateUs, "rateUs"},
          {RequestType::CustomDataSet, "customDataSet"},
      } {
}

NetworkService::~NetworkService() {
    // Done here because the subjects and this class's overrides are gone by the time the base
    // destructor runs.
    DetachCallbacks();
}

void NetworkService::SocketAuthenticated() {
    // The flag is set before the handlers run, so a handler that asks SocketConnected() already
    // gets true.
    _socketConnected.SetValue(true);
    _socketAuthenticated.OnNext(true);
    SendMessageUserChannel(WelcomeBody());
}

// The event streams are left alone: they keep their last bodies through a reconnect unless
// ClearEventStream is called.
void NetworkService::SocketConnectionLost() {
    log::Lumbermill::LogError("The realtime connection was lost; reconnecting");
    _socketConnected.SetValue(false);
}

bool NetworkService::IsDecodedEvent(int eventId) {
    // The visitor does nothing; only the result matters, so this answer and the decoding rest on
    // the same mapping from code to body type.
    return VisitEventBody(eventId, [](auto) {});
}

BaseNetworkService::EventBody NetworkService::DecodeEventBody(int eventId, std::string_view rawData,
                                                              std::string& error) {
    return DecodeEventBody(Publication::FromText(eventId, {}, rawData), error);
}

BaseNetworkService::EventBody NetworkService::DecodeEventBody(const Publication& publication,
                                                              std::string& error) {
    // The fast reading read the body in its pass over the frame.
    if (publication.body) {
        return publication.body;
    }
    EventBody body;
    // Owns the text that the view below points into, so it must live until decoding ends. A
    // publication that came as text is viewed in place instead.
    const std::string text = publication.inDocument ? publication.RawText() : std::string();
    const std::string_view payload =
        publication.inDocument ? std::string_view(text) : publication.payloadText;
    // False means the code has no body type. A payload that does not fit still counts as visited:
    // Decode has then set the error and the body stays null.
    if (!VisitEventBody(publication.eventId,
                        [&]<class T>(std::type_identity<T>) { body = Decode<T>(payload, error); })) {
        error = "event " + std::to_string(publication.eventId) + " is not decoded";
    }
    return body;
}

void NetworkService::OnWebsocketEvent(int eventId, std::string_view channel, std::string_view rawData) {
    OnWebsocketEvent(Publication::FromText(eventId, channel, rawData));
}

void NetworkService::OnWebsocketEvent(const Publication& publication) {
    const int eventId = publication.eventId;
    if (IsDecodedEvent(eventId)) {
        std::string error;
        auto body = DecodeEventBody(publication, error);
        if (!body) {
            log::Lumbermill::LogError("Dropped event " + std::to_string(eventId) + " on " +
                                      std::string(publication.channel) + ": " + error +
                                      ". Payload: " + log::Lumbermill::Excerpt(publication.RawText()));
            // Leaves before the raw notice too, so raw listeners do not hear of a dropped event.
            return;
        }
        EventStreamOf(static_cast<WebsocketHandlingEvents>(eventId)).SetValue(std::move(body));
    }
    // The text of the payload is made only for someone who listens (the tests' checks of the wire).
    if (_receivedWebSocketEvent.ObserverCount() > 0) {
        // Channel and payload are copied into strings because the publication's views end with
        // this call.
        _receivedWebSocketEvent.OnNext({eventId, std::string(publication.channel), publication.RawText()});
    }
}

void NetworkService::ClearEventStream() {
    for (auto& [code, stream] : EventStreams()) {
        stream.SetValue(nullptr);
    }
}

void NetworkService::ClearEventStream(WebsocketHandlingEvents code) {
    EventStreamOf(code).SetValue(nullptr);
}

engine::Subscription NetworkService::OnSocketAuthenticated(std::function<void()> handler) {
    // An empty handler is refused here, since calling an empty std::function later would throw
    // inside the notification.
    if (!handler) {
        return {};
    }
    return _socketAuthenticated.Subscribe([handler = std::move(handler)](const bool&) { handler(); });
}

engine::Subscription NetworkService::OnReceivedWebSocketEvent(ReceivedEventHandler handler) {
    if (!handler) {
        return {};
    }
    return _receivedWebSocketEvent.Subscribe([handler = std::move(handler)](const ReceivedEvent& event) {
        handler(event.eventId, event.channel, event.rawData);
    });
}

} // namespace cardroom::net
