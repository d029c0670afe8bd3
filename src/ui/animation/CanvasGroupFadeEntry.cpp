/*
 * Builds fades of a canvas group to alpha 1 or 0 in the tween manager the caller passes. Both
 * getters go through one helper, which replaces a running fade of the same group.
 */
#include "ui/animation/CanvasGroupFadeEntry.h"

#include "ui/animation/RequireTarget.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::ui {

namespace {

engine::Tween Fade(engine::TweenManager& tweens, engine::CanvasGroup* target, float alpha, float duration,
                   engine::Ease ease) {
    auto& group = RequireTarget(target, "CanvasGroupFadeEntry");
    // Must come before the new tween is made: that one carries the same target and would be killed
    // too.
    tweens.KillTarget(&group);
    engine::TweenManager::Use into(tweens);
    return target_tweens::Alpha(group, alpha, duration).SetEase(ease);
}

} // namespace

engine::Tween CanvasGroupFadeEntry::GetShowTween(engine::TweenManager& tweens) const {
    return Fade(tweens, _canvasGroup, 1.0f, _duration, _ease);
}

engine::Tween CanvasGroupFadeEntry::GetHideTween(engine::TweenManager& tweens) const {
    return Fade(tweens, _canvasGroup, 0.0f, _duration, _ease);
}

CanvasGroupFadeEntry CanvasGroupFadeEntry::Read(const EntryValues& values) {
    CanvasGroupFadeEntry entry;
    // A node without a canvas group leaves null here; the error then appears at the first fade,
    // from RequireTarget.
    entry._canvasGroup = values.Target().GetComponent<engine::CanvasGroup>();
    entry._duration = values.Float("duration", entry._duration);
    entry._ease = values.EaseValue("ease", entry._ease);
    return entry;
}

} // namespace cardroom::ui
