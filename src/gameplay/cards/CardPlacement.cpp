/*
 * Gives a placement as text for messages. The switch has no default, so a value outside the
 * enumeration reaches the last line and 9 comes out as "9".
 */
#include "gameplay/cards/CardPlacement.h"

namespace cardroom::gameplay {

std::string CardPlacementName(CardPlacement placement) {
    switch (placement) {
    case CardPlacement::InDeck:
        return "InDeck";
    case CardPlacement::InHand:
        return "InHand";
    case CardPlacement::OnTable:
        return "OnTable";
    case CardPlacement::Bita:
        return "Bita";
    case CardPlacement::InOpponentsHand:
        return "InOpponentsHand";
    case CardPlacement::CenterOfTable:
        return "CenterOfTable";
    }
    return std::to_string(static_cast<int>(placement));
}

} // namespace cardroom::gameplay
