#pragma once

#include <cstdint>

namespace cardroom::gameplay {

// What a seat shows. Preloading and Waiting are declared for the wire of the layouts and never entered.
enum class PlayerViewState : std::int32_t {
    Preloading = 0,
    Loading = 1,   // spinning loading image
    Idle = 2,      // normal size, no timer
    Waiting = 3,
    Defending = 4, // enlarged, defence timer running
    Attacking = 5, // enlarged, attack timer running
};

} // namespace cardroom::gameplay
