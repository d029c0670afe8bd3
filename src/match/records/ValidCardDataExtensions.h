#pragma once

#include "match/records/ValidCardData.h"

#include <cstddef>

namespace cardroom::match {

// Queries on a playable card.
struct ValidCardDataExtensions {
    static bool IsSwappable(const ValidCardData& card) { return card.canSwap; }
    // True when the card beats at least one table card.
    static bool HasTargets(const ValidCardData& card) { return card.targets && !card.targets->empty(); }
    // The number of table cards it beats; 0 when `targets` is absent.
    static std::size_t TargetsCount(const ValidCardData& card) {
        return card.targets ? card.targets->size() : 0;
    }
};

} // namespace cardroom::match
