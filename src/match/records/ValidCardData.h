#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace cardroom::match {

// One card of the player's hand that may be played now (queries in ValidCardDataExtensions).
struct ValidCardData {
    bool canSwap = false;                            // may be laid on the swap slot
    std::string card;                                // its code
    std::optional<std::vector<std::string>> targets; // attack cards it may beat; absent or empty: none

    ValidCardData() = default;
    ValidCardData(bool canSwap, std::string card, std::optional<std::vector<std::string>> targets);
    ValidCardData(const ValidCardData& other) = default;
    ValidCardData& operator=(const ValidCardData& other) = default;

    // "Card: h6, Targets: s7:s8, Can Swap" (or "Can't Swap")
    std::string ToString() const;

    bool operator==(const ValidCardData&) const = default;

    CARDROOM_JSON(ValidCardData, CARDROOM_FIELD(canSwap), CARDROOM_FIELD(card), CARDROOM_FIELD(targets))
};

} // namespace cardroom::match
