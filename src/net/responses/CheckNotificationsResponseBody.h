/*
 * Carries a success flag and the list of notifications, which bring their own names and rewards.
 */
#pragma once

#include "engine/json/Json.h"
#include "net/responses/NotificationData.h"

#include <vector>

namespace cardroom::net {

struct CheckNotificationsResponseBody {
    bool success = false;
    std::vector<NotificationData> notifications;

    CARDROOM_JSON(CheckNotificationsResponseBody, CARDROOM_FIELD(success), CARDROOM_FIELD(notifications))
};

} // namespace cardroom::net
