/*
 * Joins the two tweens a derived entry supplies into one sequence and reads their timings.
 */
#include "ui/animation/BasePunchEntry.h"

namespace cardroom::ui {

engine::Sequence BasePunchEntry::GetSequence() const {
    auto sequence = engine::Sequence::Create();
    sequence.Append(GetPunchTween());
    sequence.Append(GetFinalTween());
    return sequence;
}

// Each field is its own fallback, so values set before this call survive when the template omits
// them.
void BasePunchEntry::ReadTimings(const EntryValues& values) {
    _toPunchDuration = values.Float("toPunchDuration", _toPunchDuration);
    _toFinalDuration = values.Float("toFinalDuration", _toFinalDuration);
    _toPunchEase = values.EaseValue("toPunchEase", _toPunchEase);
    _toFinalEase = values.EaseValue("toFinalEase", _toFinalEase);
}

} // namespace cardroom::ui
