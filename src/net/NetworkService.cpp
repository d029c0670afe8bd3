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

template <class T> BaseNetworkService::EventBody Decode(std::string_view rawData, std::string& error) {
    auto body = SimdJsonReader::Parse<T>(rawData);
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
    switch (static_cast<WebsocketHandlingEvents>(eventId)) {
    case WebsocketHandlingEvents::JoinRoom:
        return Decode<JoinRoomBody>(rawData, error);
    case WebsocketHandlingEvents::GetCards:
        return Decode<GetCardsBody>(rawData, error);
    case WebsocketHandlingEvents::ValidCards:
        return Decode<ValidCardsReceiveBody>(rawData, error);
    case WebsocketHandlingEvents::PlayedCard:
        return Decode<PlayedCardBody>(rawData, error);
    case WebsocketHandlingEvents::OpenFirstCard:
        return Decode<StartGameBody>(rawData, error);
    case WebsocketHandlingEvents::WelcomeUserCallback:
        return Decode<WelcomeUserCallbackBody>(rawData, error);
    case WebsocketHandlingEvents::AllowPlay:
        return Decode<AllowPlayBody>(rawData, error);
    case WebsocketHandlingEvents::ForceLeaveUser:
        return Decode<BaseWebsocketReceiveBody>(rawData, error);
    case WebsocketHandlingEvents::GameEndData:
        return Decode<GameEndBody>(rawData, error);
    case WebsocketHandlingEvents::ReconnectGameState:
        return Decode<ReconnectGameStateBody>(rawData, error);
    default:
        error = "event " + std::to_string(eventId) + " is not decoded";
        return nullptr;
    }
}

void NetworkService::OnWebsocketEvent(int eventId, const std::string& channel, const std::string& rawData) {
    if (IsDecodedEvent(eventId)) {
        std::string error;
        auto body = DecodeEventBody(eventId, rawData, error);
        if (!body) {
            log::Lumbermill::LogError("Dropped event " + std::to_string(eventId) + " on " + channel + ": " +
                                      error + ". Payload: " + log::Lumbermill::Excerpt(rawData));
            return;
        }
        EventStreamOf(static_cast<WebsocketHandlingEvents>(eventId)).SetValue(std::move(body));
    }
    _receivedWebSocketEvent.OnNext({eventId, channel, rawData});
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
