#pragma once

#include "engine/canvas/CanvasGroup.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "ui/animation/EntryValues.h"

namespace cardroom::ui {

// A fade of a canvas group; each fade first kills the group's running tweens. Both run in `tweens`, the
// scene's frame loop's (FrameLoop::Tweens()): the kill reaches the fades made there.
struct CanvasGroupFadeEntry {
    engine::CanvasGroup* _canvasGroup = nullptr;
    float _duration = 0.2f;
    engine::Ease _ease = engine::Ease::OutQuad;

    engine::Tween GetShowTween(engine::TweenManager& tweens) const;
    engine::Tween GetHideTween(engine::TweenManager& tweens) const;

    // Values "duration", "ease"; the target node holds the canvas group.
    static CanvasGroupFadeEntry Read(const EntryValues& values);
};

} // namespace cardroom::ui
