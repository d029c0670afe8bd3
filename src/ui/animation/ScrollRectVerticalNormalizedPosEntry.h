#pragma once

#include "engine/canvas/ScrollRect.h"
#include "engine/tween/Tween.h"
#include "ui/animation/EntryValues.h"

namespace cardroom::ui {

// A scroll of a vertical scroll view at a constant pace: a whole bottom-to-top run takes
// _fromZeroToOneDuration.
struct ScrollRectVerticalNormalizedPosEntry {
    engine::ScrollRect* _scrollRect = nullptr;
    float _fromZeroToOneDuration = 0.5f;
    engine::Ease _ease = engine::Ease::Unset;

    // To the vertical normalised position (0 bottom, 1 top).
    engine::Tween GoToPosition(float verticalPosition) const;
    // _fromZeroToOneDuration times the distance from the current position to the target.
    float GetDurationForPosition(float verticalPosition) const;

    // Values "fromZeroToOneDuration", "ease"; the target node holds the scroll view.
    static ScrollRectVerticalNormalizedPosEntry Read(const EntryValues& values);
};

} // namespace cardroom::ui
