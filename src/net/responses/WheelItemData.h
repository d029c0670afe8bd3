#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>

namespace cardroom::net {

// One sector of the wheel of fortune.
struct WheelItemData {
    std::string text;      // the label; for a gold sector the amount in decimal digits
    std::string type;      // "gold" or "discount"
    std::int64_t date = 0; // not read

    bool operator==(const WheelItemData&) const = default;

    CARDROOM_JSON(WheelItemData, CARDROOM_FIELD(text), CARDROOM_FIELD(type), CARDROOM_FIELD(date))
};

} // namespace cardroom::net
