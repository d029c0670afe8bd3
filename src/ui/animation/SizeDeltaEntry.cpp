/*
 * Tweens a rectangle's size delta to a configured value. Read fills the entry from template
 * values, and GetTween builds a new tween from it at each call.
 */
#include "ui/animation/SizeDeltaEntry.h"

#include "ui/animation/RequireTarget.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::ui {

engine::Tween SizeDeltaEntry::GetTween() const {
    // Throws std::logic_error for an entry built in code that was given no rectangle.
    auto& rect = RequireTarget(_rectTransform, "SizeDeltaEntry");
    return target_tweens::SizeDelta(rect, _sizeDelta, _duration).SetEase(_ease);
}

SizeDeltaEntry SizeDeltaEntry::Read(const EntryValues& values) {
    SizeDeltaEntry entry;
    entry._rectTransform = &engine::RectTransform::Of(values.Target());
    entry._sizeDelta = values.Vec2("sizeDelta", entry._sizeDelta);
    entry._duration = values.Float("duration", entry._duration);
    entry._ease = values.EaseValue("ease", entry._ease);
    return entry;
}

} // namespace cardroom::ui
