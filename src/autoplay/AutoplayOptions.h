#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace cardroom::autoplay {

struct AutoplayOptions {
    // Whole matches to play; the run ends in the lobby after the last.
    int matches = 1;
    // The table chosen in the lobby: "small", "medium", "big" or "bonus".
    std::string table = "small";
    // The button of the language screen at a first start ("English", "Russian").
    std::string language = "English";
    // The policy's choices between the moves the rules allow.
    std::uint64_t seed = 1;
    // Every this many matches the lobby's settings, the profile, the store and the wheel (when a spin is due)
    // are opened, and a smiley is sent in the match; 0: never.
    int visitEvery = 3;
    // How long a screen may take to appear, and a whole match to be played.
    std::chrono::seconds screenBound{30};
    std::chrono::seconds matchBound{600};
    // How long a button may stay covered or away before its tap counts as hitting nothing.
    std::chrono::milliseconds tapBound{3000};
};

} // namespace cardroom::autoplay
