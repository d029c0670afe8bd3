/*
 * Builds the two tweens of a move that goes through a punch position to a final one. Both act on
 * the same rectangle, each with its own duration and ease, and both need the target set by Read.
 */
#include "ui/animation/AnchoredPositionWIthPunchEntry.h"

#include "ui/animation/RequireTarget.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::ui {

engine::Tween AnchoredPositionWIthPunchEntry::GetPunchTween() const {
    auto& rect = RequireTarget(_rectTransform, "AnchoredPositionWIthPunchEntry");
    return target_tweens::AnchoredPosition(rect, _punchPosition, _toPunchDuration).SetEase(_toPunchEase);
}

engine::Tween AnchoredPositionWIthPunchEntry::GetFinalTween() const {
    auto& rect = RequireTarget(_rectTransform, "AnchoredPositionWIthPunchEntry");
    return target_tweens::AnchoredPosition(rect, _finalPosition, _toFinalDuration).SetEase(_toFinalEase);
}

AnchoredPositionWIthPunchEntry AnchoredPositionWIthPunchEntry::Read(const EntryValues& values) {
    AnchoredPositionWIthPunchEntry entry;
    entry._rectTransform = &engine::RectTransform::Of(values.Target());
    entry._punchPosition = values.Vec2("punchPosition", entry._punchPosition);
    entry._finalPosition = values.Vec2("finalPosition", entry._finalPosition);
    // Durations and eases belong to the base, which reads them itself; only the target and the two
    // positions are read here.
    entry.ReadTimings(values);
    return entry;
}

} // namespace cardroom::ui
