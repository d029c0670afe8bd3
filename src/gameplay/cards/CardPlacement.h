#pragma once

#include <string>

namespace cardroom::gameplay {

// Where a card view is. A card moves between placements only through ICardView::GoToPlacement, which looks
// up the transition of the pair (from, to).
enum class CardPlacement : int {
    InDeck = 0,          // not in play: in the deck, or reset
    InHand = 1,          // in the player's own hand
    OnTable = 2,         // on the table, as an attack card, a defence card or a swap slot
    Bita = 3,            // gone to the discard pile
    InOpponentsHand = 4, // gone to an opponent's seat
    CenterOfTable = 5,   // gathered in the middle of the table on its way to the pile or to an opponent
};

// "InDeck", "InHand", ...; a value outside the enumeration gives its number as text.
std::string CardPlacementName(CardPlacement placement);

} // namespace cardroom::gameplay
