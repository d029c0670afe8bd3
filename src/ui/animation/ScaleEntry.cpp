/*
 * Tweens a node's local scale to a configured value; Read fills the entry from template values.
 */
#include "ui/animation/ScaleEntry.h"

#include "ui/animation/RequireTarget.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::ui {

engine::Tween ScaleEntry::GetTween() const {
    // Read always sets a target, so this throws for an entry built in code without one.
    auto& node = RequireTarget(_transform, "ScaleEntry");
    return target_tweens::LocalScale(node, _scale, _duration).SetEase(_ease);
}

ScaleEntry ScaleEntry::Read(const EntryValues& values) {
    ScaleEntry entry;
    entry._transform = &values.Target();
    entry._scale = values.Vec3("scale", entry._scale);
    entry._duration = values.Float("duration", entry._duration);
    entry._ease = values.EaseValue("ease", entry._ease);
    return entry;
}

} // namespace cardroom::ui
