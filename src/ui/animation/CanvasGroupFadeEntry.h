#pragma once

#include "engine/canvas/CanvasGroup.h"
#include "engine/tween/Tween.h"
#include "ui/animation/EntryValues.h"

namespace cardroom::ui {

// A fade of a canvas group; each fade first kills the group's running tweens.
struct CanvasGroupFadeEntry {
    engine::CanvasGroup* _canvasGroup = nullptr;
    float _duration = 0.2f;
    engine::Ease _ease = engine::Ease::OutQuad;

    engine::Tween GetShowTween() const;
    engine::Tween GetHideTween() const;

    // Values "duration", "ease"; the target node holds the canvas group.
    static CanvasGroupFadeEntry Read(const EntryValues& values);
};

} // namespace cardroom::ui
