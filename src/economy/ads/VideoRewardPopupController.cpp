/*
 * Takes its prizes from the ads model on opening and empties that list on release, so a viewing's
 * prizes must be stored before the pop-up opens.
 */
#include "economy/ads/VideoRewardPopupController.h"

namespace cardroom::economy {

void VideoRewardPopupController::OnInitialize() {
    BaseRewardPopupController::OnInitialize();
    ShowPrizes(_adsModel.Reward());
}

void VideoRewardPopupController::OnClaim() {
    ClaimPrizes([this] {
        _adsService.CheckForVideoAdAvailability();
        _windowManager.Close(ui::ViewType::Popup);
    });
}

void VideoRewardPopupController::OnRelease() {
    BaseRewardPopupController::OnRelease();
    _adsModel.SetReward({});
}

} // namespace cardroom::economy
