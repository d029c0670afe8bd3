#pragma once

#include "match/records/CardSuit.h"

#include <string>

namespace cardroom::match {

// One entry of the deck asset (not on the wire): how a card code looks and which suit it belongs to.
struct CardData {
    std::string name;       // display name
    std::string cardCode;   // the server's code of the card
    std::string cardSprite; // catalogue key of the card's face picture
    CardSuit suit = CardSuit::Hearts;
};

} // namespace cardroom::match
