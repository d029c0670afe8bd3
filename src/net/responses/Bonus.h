#pragma once

#include "engine/json/Json.h"
#include "net/responses/Prize.h"

#include <string>
#include <utility>

namespace cardroom::net {

// A sign-in bonus.
struct Bonus {
    std::string name;
    Prize prize;

    Bonus() = default;
    // Keeps a copy of `prize`.
    Bonus(std::string name, const Prize& prize) : name(std::move(name)), prize(prize.type, prize.amount) {}

    bool operator==(const Bonus&) const = default;

    CARDROOM_JSON(Bonus, CARDROOM_FIELD(name), CARDROOM_FIELD(prize))
};

} // namespace cardroom::net
