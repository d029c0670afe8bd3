#pragma once

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "ui/animation/EntryValues.h"

namespace cardroom::ui {

// A move that overshoots to a punch value and settles on its final value.
struct BasePunchEntry {
    float _toPunchDuration = 0.25f;
    float _toFinalDuration = 0.2f;
    engine::Ease _toPunchEase = engine::Ease::OutQuad;
    engine::Ease _toFinalEase = engine::Ease::InQuad;

    virtual ~BasePunchEntry() = default;
    virtual engine::Tween GetPunchTween() const = 0;
    virtual engine::Tween GetFinalTween() const = 0;
    // A new sequence: the punch tween, then the final tween.
    engine::Sequence GetSequence() const;

protected:
    // Values "toPunchDuration", "toFinalDuration", "toPunchEase", "toFinalEase".
    void ReadTimings(const EntryValues& values);
};

} // namespace cardroom::ui
