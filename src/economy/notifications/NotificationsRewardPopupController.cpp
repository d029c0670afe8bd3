/*
 * Shows the first pending notification's gifts and signals through the model when the pop-up is
 * released.
 */
#include "economy/notifications/NotificationsRewardPopupController.h"

namespace cardroom::economy {

void NotificationsRewardPopupController::OnInitialize() {
    BaseRewardPopupController::OnInitialize();
    // Lowered at each opening, so that the next true stands for this entry and not the one before.
    _model.FinishedShowingReward().SetValue(false);
    const NotificationList notifications = _model.Notifications().Value();
    ShowPrizes(notifications != nullptr && !notifications->empty() ? notifications->front().rewards
                                                                   : std::vector<net::Prize>{});
}

void NotificationsRewardPopupController::OnClaim() {
    ClaimPrizes([this] { _windowManager.Close(ui::ViewType::Popup); });
}

void NotificationsRewardPopupController::OnRelease() {
    // The base forgets the prizes shown.
    BaseRewardPopupController::OnRelease();
    // Raised after the base's clean-up, because the manager answers by dropping the entry and may
    // open the next pop-up.
    _model.FinishedShowingReward().SetValue(true);
}

} // namespace cardroom::economy
