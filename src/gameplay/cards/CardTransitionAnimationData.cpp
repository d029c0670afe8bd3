/*
 * Names the two ends of a transition as text, without durations or eases.
 */
#include "gameplay/cards/CardTransitionAnimationData.h"

namespace cardroom::gameplay {

std::string CardTransitionAnimationData::ToString() const {
    return "From: " + CardPlacementName(from) + ", To: " + CardPlacementName(to);
}

} // namespace cardroom::gameplay
