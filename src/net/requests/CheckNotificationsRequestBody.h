#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "checkNotifications": notifications waiting for this player.
struct CheckNotificationsRequestBody {
    std::optional<std::string> userId;
    std::optional<std::string> platform; // "android" on Android, "ios" otherwise

    CARDROOM_JSON(CheckNotificationsRequestBody, CARDROOM_FIELD(userId), CARDROOM_FIELD(platform))
};

} // namespace cardroom::net
