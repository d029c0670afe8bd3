/*
 * Passes the lobby's two checks on to the managers and returns nothing about their outcome; a new
 * level-up list reaches the player through LevelupManager's observers. Only references are held,
 * so both managers must outlive this object.
 */
#pragma once

#include "economy/levelup/LevelupManager.h"
#include "economy/notifications/NotificationsManager.h"
#include "lobby/screen/IPendingRewardChecks.h"

namespace cardroom::economy {

// The lobby's checks for pending rewards, through the managers that show them.
class PendingRewardChecks final : public lobby::IPendingRewardChecks {
public:
    CARDROOM_INJECT(NotificationsManager&, LevelupManager&);
    PendingRewardChecks(NotificationsManager& notifications, LevelupManager& levelups)
        : _notifications(notifications), _levelups(levelups) {}

    void CheckForNotifications() override { _notifications.GetNotifications(); }
    void CheckForLevelup() override { _levelups.GetLevelups(); }

private:
    NotificationsManager& _notifications;
    LevelupManager& _levelups;
};

} // namespace cardroom::economy
