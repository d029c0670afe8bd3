/*
 * Works through the pending notifications as a queue driven by two model properties. A list change
 * opens the pop-up for the first entry; the finished flag removes that entry and sets the shorter
 * list, which leads back to the first step until nothing is left.
 */
#include "economy/notifications/NotificationsManager.h"

#include "economy/notifications/NotificationsRewardPopupController.h"

namespace cardroom::economy {

void NotificationsManager::Initialize() {
    _subscriptions += _model.Notifications().ObserveOnMainThread().Subscribe(
        [this](const NotificationList& notifications) { OnNotificationsChanged(notifications); });
    _subscriptions += _model.FinishedShowingReward().ObserveOnMainThread().Subscribe(
        [this](bool finished) { OnFinishedShowingReward(finished); });
}

void NotificationsManager::OnNotificationsChanged(const NotificationList& notifications) {
    if (notifications == nullptr || notifications->empty()) {
        return;
    }
    _windowManager.Open<NotificationsRewardPopupController>();
}

void NotificationsManager::OnFinishedShowingReward(bool finished) {
    const NotificationList notifications = _model.Notifications().Value();
    if (!finished || notifications == nullptr || notifications->empty()) {
        return;
    }
    // The current list is shared and const, so a new one is built: from [A, B] comes [B], and from
    // [B] an empty list, which opens nothing and leads to the profile update.
    auto rest = std::make_shared<const std::vector<net::NotificationData>>(notifications->begin() + 1,
                                                                           notifications->end());
    // Read before rest is moved from, since the pointer may be null afterwards.
    const bool wasLast = rest->empty();
    // A non-empty rest opens the pop-up of its first entry through the list's own observer.
    _model.Notifications().SetValue(std::move(rest));
    if (wasLast) {
        _sessionService.UpdateUser();
    }
}

} // namespace cardroom::economy
