#pragma once

#include "engine/json/Json.h"

#include <cstddef>
#include <functional>
#include <string>

namespace cardroom::match {

// One attack card on the table and the card that beat it. The table is a list of these in the order the
// attack cards were laid.
struct TurnDataCard {
    std::string card;       // the attack card's code
    std::string defendedBy; // the code of the card that beat it; empty while it is unbeaten

    // Equal when both codes are equal.
    bool operator==(const TurnDataCard& other) const {
        return card == other.card && defendedBy == other.defendedBy;
    }

    // hash(card) * 397 ^ hash(defendedBy), an empty code counting as 0.
    std::size_t Hash() const;

    // "Card: h6, DefendedBy: h9"
    std::string ToString() const;

    CARDROOM_JSON(TurnDataCard, CARDROOM_FIELD(card), CARDROOM_FIELD(defendedBy))
};

} // namespace cardroom::match

template <> struct std::hash<cardroom::match::TurnDataCard> {
    std::size_t operator()(const cardroom::match::TurnDataCard& value) const noexcept { return value.Hash(); }
};
