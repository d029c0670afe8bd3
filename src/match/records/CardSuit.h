#pragma once

#include <cstdint>

namespace cardroom::match {

// A card's suit; the integer form is what DeckData.trumpSuit and ReconnectGameStateData.trumpSuit carry.
enum class CardSuit : std::int32_t {
    Hearts = 0,
    Spades = 1,
    Diamonds = 2,
    Clubs = 3,
};

} // namespace cardroom::match
