/*
 * Turns layout values into a tween of a rectangle's anchored position, or sets a position directly
 * without one. Both ways need the target that Read takes from the layout values.
 */
#include "ui/animation/AnchoredPositionEntry.h"

#include "ui/animation/RequireTarget.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::ui {

engine::Tween AnchoredPositionEntry::GetTween() const {
    auto& rect = RequireTarget(_rectTransform, "AnchoredPositionEntry");
    return target_tweens::AnchoredPosition(rect, _toPosition, _duration).SetEase(_ease);
}

void AnchoredPositionEntry::SetAnchoredPosition(glm::vec2 position) const {
    RequireTarget(_rectTransform, "AnchoredPositionEntry").SetAnchoredPosition(position);
}

AnchoredPositionEntry AnchoredPositionEntry::Read(const EntryValues& values) {
    AnchoredPositionEntry entry;
    entry._rectTransform = &engine::RectTransform::Of(values.Target());
    // The struct's initial values go in as second arguments, so defaults such as the 0.25 duration
    // are kept in one place.
    entry._toPosition = values.Vec2("toPosition", entry._toPosition);
    entry._duration = values.Float("duration", entry._duration);
    entry._ease = values.EaseValue("ease", entry._ease);
    return entry;
}

} // namespace cardroom::ui
