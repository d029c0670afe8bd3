#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>

namespace cardroom::net {

// `edge` is the experience at which the current level ends.
struct PlayerLevel {
    std::int32_t level = 0;
    std::int32_t xp = 0;
    std::int32_t edge = 0;

    PlayerLevel() = default;
    PlayerLevel(std::int32_t level, std::int32_t xp, std::int32_t edge) : level(level), xp(xp), edge(edge) {}
    PlayerLevel(const PlayerLevel&) = default;
    PlayerLevel& operator=(const PlayerLevel&) = default;

    // "Player Level: Level: 3, XP: 120, Edge: 300"
    std::string ToString() const {
        return "Player Level: Level: " + std::to_string(level) + ", XP: " + std::to_string(xp) +
               ", Edge: " + std::to_string(edge);
    }

    bool operator==(const PlayerLevel&) const = default;

    CARDROOM_JSON(PlayerLevel, CARDROOM_FIELD(level), CARDROOM_FIELD(xp), CARDROOM_FIELD(edge))
};

} // namespace cardroom::net
