#pragma once

#include "engine/json/Json.h"
#include "net/responses/Prize.h"

#include <string>
#include <vector>

namespace cardroom::net {

// A notification with its rewards (key "prize"); known names: "registration", "offer", "adminGift".
struct NotificationData {
    std::string name;
    std::vector<Prize> rewards;

    bool operator==(const NotificationData&) const = default;

    CARDROOM_JSON(NotificationData, CARDROOM_FIELD(name), CARDROOM_FIELD_KEY(rewards, "prize"))
};

} // namespace cardroom::net
