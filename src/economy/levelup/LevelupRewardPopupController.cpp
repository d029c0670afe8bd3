/*
 * Shows the first pending level-up's rewards, or an empty prize list when there is none, and
 * reports through the model when it is released.
 */
#include "economy/levelup/LevelupRewardPopupController.h"

namespace cardroom::economy {

void LevelupRewardPopupController::OnInitialize() {
    BaseRewardPopupController::OnInitialize();
    const LevelupList levelups = _model.Levelups().Value();
    ShowPrizes(levelups != nullptr && !levelups->empty() ? levelups->front().rewards
                                                         : std::vector<net::Prize>{});
}

void LevelupRewardPopupController::OnClaim() {
    ClaimPrizes([this] { _windowManager.Close(ui::ViewType::Popup); });
}

void LevelupRewardPopupController::OnRelease() {
    BaseRewardPopupController::OnRelease();
    // Raised here and not in OnClaim, so a release without a claim also counts.
    _model.FinishedShowingLevelUp().SetValue(true);
}

} // namespace cardroom::economy
