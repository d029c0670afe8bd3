#include "net/NetworkService.h"

#include "log/Lumbermill.h"
#include "net/SimdJsonReader.h"
#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/GameEndBody.h"
#include "net/bodies/GetCardsBody.h"
#include "net/bodies/JoinRoomBody.h"
#include "net/bodies/PlayedCardBody.h"
#include "net/bodies/ReconnectGameStateBody.h"
#include "net/bodies/StartGameBody.h"
#include "net/bodies/ValidCardsReceiveBody.h"
#include "net/bodies/WelcomeBody.h"
#include "net/bodies/WelcomeUserCallbackBody.h"

#include <utility>

namespace cardroom::net {

namespace {

// The body is read from the frame's own parsed document when the publication has one; text (and a payload
// the fast reading refuses, for the JSON layer's answer and message) goes through the JSON layer's rules.
template <class T> BaseNetworkService::EventBody Decode(const Publication& publication, std::string& error) {
    if (publication.inDocument) {
        auto body = std::make_shared<T>();
        if (SimdJsonReader::Read(publication.payload, *body)) {
            return body;
        }
    }
    auto body = publication.inDocument ? engine::json::Parse<T>(publication.RawText())
                                       : SimdJsonReader::Parse<T>(publication.payloadText);
    if (!body) {
        error = body.error();
        return nullptr;
    }
    return std::make_shared<const T>(std::move(body).value());
}

} // namespace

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
    DetachCallbacks();
}

void NetworkService::SocketAuthenticated() {
    _socketConnected.SetValue(true);
    _socketAuthenticated.OnNext(true);
    SendMessageUserChannel(WelcomeBody());
}

void NetworkService::SocketConnectionLost() {
    log::Lumbermill::LogError("The realtime connection was lost; reconnecting");
    _socketConnected.SetValue(false);
}

bool NetworkService::IsDecodedEvent(int eventId) {
    switch (static_cast<WebsocketHandlingEvents>(eventId)) {
    case WebsocketHandlingEvents::JoinRoom:
    case WebsocketHandlingEvents::GetCards:
    case WebsocketHandlingEvents::ValidCards:
    case WebsocketHandlingEvents::PlayedCard:
    case WebsocketHandlingEvents::OpenFirstCard:
    case WebsocketHandlingEvents::WelcomeUserCallback:
    case WebsocketHandlingEvents::AllowPlay:
    case WebsocketHandlingEvents::ForceLeaveUser:
    case WebsocketHandlingEvents::GameEndData:
    case WebsocketHandlingEvents::ReconnectGameState:
        return true;
    default:
        return false;
    }
}

BaseNetworkService::EventBody NetworkService::DecodeEventBody(int eventId, std::string_view rawData,
                                                              std::string& error) {
    return DecodeEventBody(Publication::FromText(eventId, {}, rawData), error);
}

BaseNetworkService::EventBody NetworkService::DecodeEventBody(const Publication& publication, std::string& error) {
    const int eventId = publication.eventId;
    switch (static_cast<WebsocketHandlingEvents>(eventId)) {
    case WebsocketHandlingEvents::JoinRoom:
        return Decode<JoinRoomBody>(publication, error);
    case WebsocketHandlingEvents::GetCards:
        return Decode<GetCardsBody>(publication, error);
    case WebsocketHandlingEvents::ValidCards:
        return Decode<ValidCardsReceiveBody>(publication, error);
    case WebsocketHandlingEvents::PlayedCard:
        return Decode<PlayedCardBody>(publication, error);
    case WebsocketHandlingEvents::OpenFirstCard:
        return Decode<StartGameBody>(publication, error);
    case WebsocketHandlingEvents::WelcomeUserCallback:
        return Decode<WelcomeUserCallbackBody>(publication, error);
    case WebsocketHandlingEvents::AllowPlay:
        return Decode<AllowPlayBody>(publication, error);
    case WebsocketHandlingEvents::ForceLeaveUser:
        return Decode<BaseWebsocketReceiveBody>(publication, error);
    case WebsocketHandlingEvents::GameEndData:
        return Decode<GameEndBody>(publication, error);
    case WebsocketHandlingEvents::ReconnectGameState:
        return Decode<ReconnectGameStateBody>(publication, error);
    default:
        error = "event " + std::to_string(eventId) + " is not decoded";
        return nullptr;
    }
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
            return;
        }
        EventStreamOf(static_cast<WebsocketHandlingEvents>(eventId)).SetValue(std::move(body));
    }
    // The text of the payload is made only for someone who listens (the tests' checks of the wire).
    if (_receivedWebSocketEvent.ObserverCount() > 0) {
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
