#pragma once

namespace cardroom::gameplay {

class ICardView;

// The card views of one table entry: the attack card and the card that beat it (none while unbeaten).
struct TurnDataCardPair {
    ICardView* attackCard = nullptr;
    ICardView* defenceCard = nullptr;
};

} // namespace cardroom::gameplay
