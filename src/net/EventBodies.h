#pragma once

#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/BaseWebsocketReceiveBody.h"
#include "net/bodies/GameEndBody.h"
#include "net/bodies/GetCardsBody.h"
#include "net/bodies/JoinRoomBody.h"
#include "net/bodies/PlayedCardBody.h"
#include "net/bodies/ReconnectGameStateBody.h"
#include "net/bodies/StartGameBody.h"
#include "net/bodies/ValidCardsReceiveBody.h"
#include "net/bodies/WebsocketHandlingEvents.h"
#include "net/bodies/WelcomeUserCallbackBody.h"

#include <type_traits>

namespace cardroom::net {

// The body type of each decoded event code, in one table for every reader: calls
// `visit(std::type_identity<Body>{})` for a decoded code and returns true, or returns false for a code that
// is not decoded.
template <class Visit> bool VisitEventBody(int eventId, Visit&& visit) {
    switch (static_cast<WebsocketHandlingEvents>(eventId)) {
    case WebsocketHandlingEvents::JoinRoom:
        visit(std::type_identity<JoinRoomBody>{});
        return true;
    case WebsocketHandlingEvents::GetCards:
        visit(std::type_identity<GetCardsBody>{});
        return true;
    case WebsocketHandlingEvents::ValidCards:
        visit(std::type_identity<ValidCardsReceiveBody>{});
        return true;
    case WebsocketHandlingEvents::PlayedCard:
        visit(std::type_identity<PlayedCardBody>{});
        return true;
    case WebsocketHandlingEvents::OpenFirstCard:
        visit(std::type_identity<StartGameBody>{});
        return true;
    case WebsocketHandlingEvents::WelcomeUserCallback:
        visit(std::type_identity<WelcomeUserCallbackBody>{});
        return true;
    case WebsocketHandlingEvents::AllowPlay:
        visit(std::type_identity<AllowPlayBody>{});
        return true;
    case WebsocketHandlingEvents::ForceLeaveUser:
        visit(std::type_identity<BaseWebsocketReceiveBody>{});
        return true;
    case WebsocketHandlingEvents::GameEndData:
        visit(std::type_identity<GameEndBody>{});
        return true;
    case WebsocketHandlingEvents::ReconnectGameState:
        visit(std::type_identity<ReconnectGameStateBody>{});
        return true;
    default:
        return false;
    }
}

// The bodies of the moves' steady traffic, whose objects the fast reading uses again once nobody holds them
// (BodyPool). Each holds its JSON fields only, so a reading sets all of it.
template <class T>
inline constexpr bool IsReusedBody =
    std::is_same_v<T, PlayedCardBody> || std::is_same_v<T, ValidCardsReceiveBody>;

} // namespace cardroom::net
