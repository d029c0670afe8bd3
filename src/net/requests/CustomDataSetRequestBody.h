#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cardroom::net {

// "customDataSet" (debug builds, sent with the "Secret" header): sets the player's gold, wheel or video
// state, or triggers a level-up, a notification or an offer (server/README.md gives the values).
struct CustomDataSetRequestBody {
    std::optional<std::string> userId;
    std::optional<std::string> type; // "gold", "setWheel", "setVideo", "levelUp", "notification" or "offer"
    std::int32_t value = 0;

    // "u1, gold, 500"
    std::string ToString() const {
        return userId.value_or("") + ", " + type.value_or("") + ", " + std::to_string(value);
    }

    CARDROOM_JSON(CustomDataSetRequestBody, CARDROOM_FIELD(userId), CARDROOM_FIELD(type),
                  CARDROOM_FIELD(value))
};

} // namespace cardroom::net
