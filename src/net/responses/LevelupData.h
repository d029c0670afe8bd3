#pragma once

#include "engine/json/Json.h"
#include "net/responses/Prize.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cardroom::net {

// One level reached, with its rewards (key "prize").
struct LevelupData {
    std::int32_t level = 0;
    std::vector<Prize> rewards;

    // "Level: 4\ngold, 100\ncrystal, 2"
    std::string ToString() const;

    bool operator==(const LevelupData&) const = default;

    CARDROOM_JSON(LevelupData, CARDROOM_FIELD(level), CARDROOM_FIELD_KEY(rewards, "prize"))
};

} // namespace cardroom::net
