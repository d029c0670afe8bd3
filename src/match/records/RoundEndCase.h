#pragma once

#include <string_view>

namespace cardroom::match {

// How a round ended (RoundEndData.cases).
struct RoundEndCase {
    // The defender took the table: the cards go to the defender's hand.
    static constexpr std::string_view Collect = "collect";
    // Every attack was beaten: the cards go to the discard pile.
    static constexpr std::string_view Bita = "bita";
};

} // namespace cardroom::match
