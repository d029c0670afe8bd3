/*
 * Reports where the player came from and how the last match ended, then lets the answer replace
 * the lobby's offer. The request is filled completely before it is posted, and the result arrives
 * later through the success callback, not as a return value.
 */
#include "economy/offers/OffersService.h"

#include "economy/offers/OfferType.h"
#include "engine/runtime/SystemInfo.h"
#include "log/PlatformInfo.h"
#include "net/RequestInfo.h"
#include "net/requests/GetOffersRequestBody.h"
#include "shell/SceneType.h"

namespace cardroom::economy {

std::string OffersService::ActionOf(const std::string& previousScene) {
    if (previousScene == shell::SceneNames::LOADING) {
        return OffersAction::AFTER_LAUNCH;
    }
    if (previousScene == shell::SceneNames::GAMEPLAY) {
        return OffersAction::AFTER_GAME;
    }
    return OffersAction::DEFAULT;
}

void OffersService::CheckForOffers() {
    net::RequestInfo<net::GetOffersResponseBody, net::GetOffersRequestBody> info;
    info.type = net::RequestType::GetOffers;
    net::GetOffersRequestBody& body = info.requestBody;
    body.userId = _profile.UserId();
    body.screen = "lobby";
    body.action = ActionOf(_inGame.PreviousScene());
    body.type = OfferRequestType::OFFER;
    body.result = _inGame.GameResult();
    body.platform = log::PlatformInfo::GetPlatform();
    body.version = engine::SystemInfo::ApplicationVersion();
    // The callback captures this, so it is guarded by the lifetime that OnDispose and the
    // destructor end.
    info.requestHandler.success =
        _lifetime.Guard([this](const std::optional<net::GetOffersResponseBody>& answer) {
            // An empty answer leaves whatever offer the model already holds.
            if (answer) {
                _model.Offer().SetValue(std::make_shared<const net::GetOffersResponseBody>(*answer));
            }
        });
    _networkService.RequestPost(info);
}

} // namespace cardroom::economy
