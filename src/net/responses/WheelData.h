#pragma once

#include "engine/json/Json.h"
#include "net/responses/WheelItemData.h"

#include <cstdint>
#include <vector>

namespace cardroom::net {

// The wheel of fortune: whether a spin is available, the winning sector and the sectors in wheel order.
struct WheelData {
    bool allowed = false;
    std::int32_t segment = 0;
    std::vector<WheelItemData> segmentData; // key "data"

    bool operator==(const WheelData&) const = default;

    CARDROOM_JSON(WheelData, CARDROOM_FIELD(allowed), CARDROOM_FIELD(segment),
                  CARDROOM_FIELD_KEY(segmentData, "data"))
};

} // namespace cardroom::net
