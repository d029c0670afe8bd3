/*
 * Supplies the two size tweens that BasePunchEntry::GetSequence plays in order, first to the punch
 * size and then to the final one. Each checks the target for itself, since either can be called
 * alone.
 */
#include "ui/animation/SizeDeltaWithPunchEntry.h"

#include "ui/animation/RequireTarget.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::ui {

engine::Tween SizeDeltaWithPunchEntry::GetPunchTween() const {
    auto& rect = RequireTarget(_rectTransform, "SizeDeltaWithPunchEntry");
    return target_tweens::SizeDelta(rect, _punchSize, _toPunchDuration).SetEase(_toPunchEase);
}

engine::Tween SizeDeltaWithPunchEntry::GetFinalTween() const {
    auto& rect = RequireTarget(_rectTransform, "SizeDeltaWithPunchEntry");
    return target_tweens::SizeDelta(rect, _finalSize, _toFinalDuration).SetEase(_toFinalEase);
}

SizeDeltaWithPunchEntry SizeDeltaWithPunchEntry::Read(const EntryValues& values) {
    SizeDeltaWithPunchEntry entry;
    entry._rectTransform = &engine::RectTransform::Of(values.Target());
    entry._finalSize = values.Vec2("finalSize", entry._finalSize);
    entry._punchSize = values.Vec2("punchSize", entry._punchSize);
    // The timings belong to the base, so their value names are the same for each kind of punch
    // entry.
    entry.ReadTimings(values);
    return entry;
}

} // namespace cardroom::ui
