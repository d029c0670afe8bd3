#pragma once

#include <cstdint>
#include <string>

namespace cardroom::match {

// What a move did; carried as a plain integer in PlayedCardData.type and PlayBody.type.
enum class PlayedCardType : std::int32_t {
    Attack = 1,  // a new attack card on the table
    Defence = 2, // laid on an attack card to beat it (the target is that card)
    Swapped = 3, // laid on the swap slot; it joins the attack cards
    Take = 4,    // the defender takes the table; no card
    Pass = 5,    // the acting attacker adds nothing more; no card
};

// The value's name ("Attack"), or its number for a value outside the list.
std::string PlayedCardTypeName(PlayedCardType type);

} // namespace cardroom::match
