#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>
#include <utility>

namespace cardroom::net {

// A reward of a currency or experience: `type` is "gold", "silver", "crystal" or "xp".
struct Prize {
    std::string type = "gold";
    std::int32_t amount = 0;

    Prize() = default;
    Prize(std::string type, std::int32_t amount) : type(std::move(type)), amount(amount) {}

    // "gold, 100"
    std::string ToString() const { return type + ", " + std::to_string(amount); }

    bool operator==(const Prize&) const = default;

    CARDROOM_JSON(Prize, CARDROOM_FIELD(type), CARDROOM_FIELD(amount))
};

} // namespace cardroom::net
