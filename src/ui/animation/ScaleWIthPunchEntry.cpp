/*
 * Supplies the two scale tweens that BasePunchEntry::GetSequence plays in order, first to the
 * punch scale and then to the final one. Both act on the same node.
 */
#include "ui/animation/ScaleWIthPunchEntry.h"

#include "ui/animation/RequireTarget.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::ui {

engine::Tween ScaleWIthPunchEntry::GetPunchTween() const {
    auto& node = RequireTarget(_transform, "ScaleWIthPunchEntry");
    return target_tweens::LocalScale(node, _punchScale, _toPunchDuration).SetEase(_toPunchEase);
}

engine::Tween ScaleWIthPunchEntry::GetFinalTween() const {
    auto& node = RequireTarget(_transform, "ScaleWIthPunchEntry");
    return target_tweens::LocalScale(node, _finalScale, _toFinalDuration).SetEase(_toFinalEase);
}

// Sets the scale at once, without a tween, for instance to give the node a starting size before
// the sequence.
void ScaleWIthPunchEntry::SetScale(glm::vec3 scale) const {
    RequireTarget(_transform, "ScaleWIthPunchEntry").SetLocalScale(scale);
}

ScaleWIthPunchEntry ScaleWIthPunchEntry::Read(const EntryValues& values) {
    ScaleWIthPunchEntry entry;
    entry._transform = &values.Target();
    entry._finalScale = values.Vec3("finalScale", entry._finalScale);
    entry._punchScale = values.Vec3("punchScale", entry._punchScale);
    // Fills the inherited durations and eases, which keep the base defaults where the template has
    // no value.
    entry.ReadTimings(values);
    return entry;
}

} // namespace cardroom::ui
