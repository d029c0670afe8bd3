#pragma once

namespace cardroom::gameplay {

// A card view shows one card of the deck, or an empty slot onto which a card may be swapped.
enum class CardType : int {
    Regular = 0,
    Placeholder = 1,
};

} // namespace cardroom::gameplay
