#pragma once

#include <string_view>

namespace cardroom::match {

// The result of the player's last match, as the offers request names it.
struct GameResultType {
    static constexpr std::string_view WIN = "win";
    static constexpr std::string_view LOSE = "lose";
    static constexpr std::string_view NO = "no";
};

} // namespace cardroom::match
