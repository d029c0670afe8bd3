#pragma once

#include "engine/json/Json.h"
#include "net/responses/WheelItemData.h"

#include <cstdint>
#include <vector>

namespace cardroom::net {

// The answer of "wheel/data" (copied into a WheelData by the wheel service).
struct WheelDataResponseBody {
    bool allowed = false;
    std::int32_t segment = 0;
    std::vector<WheelItemData> segmentData; // key "data"

    CARDROOM_JSON(WheelDataResponseBody, CARDROOM_FIELD(allowed), CARDROOM_FIELD(segment),
                  CARDROOM_FIELD_KEY(segmentData, "data"))
};

} // namespace cardroom::net
