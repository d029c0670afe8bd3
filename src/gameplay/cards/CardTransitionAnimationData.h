#pragma once

#include "engine/tween/Ease.h"
#include "gameplay/cards/CardPlacement.h"

#include <string>

namespace cardroom::gameplay {

// How a card moves from one placement to another: the durations (seconds) and eases of its position,
// rotation and scale tweens, which start together. Values of the card template.
struct CardTransitionAnimationData {
    CardPlacement from = CardPlacement::InDeck;
    CardPlacement to = CardPlacement::InDeck;
    float positionDuration = 0.0f;
    float rotationDuration = 0.0f;
    float scaleDuration = 0.0f;
    engine::Ease positionEase = engine::Ease::Unset;
    engine::Ease rotationEase = engine::Ease::Unset;
    engine::Ease scaleEase = engine::Ease::Unset;

    // "From: InDeck, To: InHand"
    std::string ToString() const;
};

} // namespace cardroom::gameplay
