#pragma once

#include <nlohmann/json.hpp>

namespace cardroom::gameplay {

// The discard pile's configuration asset "Configurations/BitaConfiguration".
struct BitaConfiguration {
    // Seconds between the gathering in the middle of the table and the move into the pile.
    float beforeMoveToBitaInterval = 0.1f;

    // A missing or malformed field keeps its default (a malformed one is logged).
    static BitaConfiguration Read(const nlohmann::json& value);
};

} // namespace cardroom::gameplay
