#pragma once

#include <memory>
#include <vector>

#include "engine/reactive/ReactiveProperty.h"
#include "net/responses/NotificationData.h"

namespace cardroom::economy {

// The names of the server's notifications; every one is shown the same way.
struct NotificationType {
    static constexpr const char* REGISTRATION = "registration";
    static constexpr const char* OFFER = "offer";
    static constexpr const char* ADMIN_GIFT = "adminGift";
};

// The notifications with gifts that wait for the player, in order; a new list (a new instance) at every
// change, none at first. One per lobby scene.
using NotificationList = std::shared_ptr<const std::vector<net::NotificationData>>;

class NotificationsModel {
public:
    engine::ReactiveProperty<NotificationList>& Notifications() { return _notifications; }
    // True once the reward pop-up of the first entry has been released; false again when the next one opens.
    engine::ReactiveProperty<bool>& FinishedShowingReward() { return _finishedShowingReward; }

private:
    engine::ReactiveProperty<NotificationList> _notifications;
    engine::ReactiveProperty<bool> _finishedShowingReward{false};
};

} // namespace cardroom::economy
