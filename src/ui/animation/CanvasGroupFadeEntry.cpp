#include "ui/animation/CanvasGroupFadeEntry.h"

#include "engine/tween/TweenManager.h"
#include "ui/animation/RequireTarget.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::ui {

namespace {

engine::Tween Fade(engine::CanvasGroup* target, float alpha, float duration, engine::Ease ease) {
    auto& group = RequireTarget(target, "CanvasGroupFadeEntry");
    engine::TweenManager::Current().KillTarget(&group);
    return target_tweens::Alpha(group, alpha, duration).SetEase(ease);
}

} // namespace

engine::Tween CanvasGroupFadeEntry::GetShowTween() const {
    return Fade(_canvasGroup, 1.0f, _duration, _ease);
}

engine::Tween CanvasGroupFadeEntry::GetHideTween() const {
    return Fade(_canvasGroup, 0.0f, _duration, _ease);
}

CanvasGroupFadeEntry CanvasGroupFadeEntry::Read(const EntryValues& values) {
    CanvasGroupFadeEntry entry;
    entry._canvasGroup = values.Target().GetComponent<engine::CanvasGroup>();
    entry._duration = values.Float("duration", entry._duration);
    entry._ease = values.EaseValue("ease", entry._ease);
    return entry;
}

} // namespace cardroom::ui
