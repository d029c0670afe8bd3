/*
 * Declares the punch entry for a rectangle's size delta, run through the sequence of
 * BasePunchEntry.
 */
#pragma once

#include <glm/vec2.hpp>

#include "engine/canvas/RectTransform.h"
#include "ui/animation/BasePunchEntry.h"

namespace cardroom::ui {

struct SizeDeltaWithPunchEntry : BasePunchEntry {
    engine::RectTransform* _rectTransform = nullptr;
    // Both sizes default to zero, so an entry with neither set shrinks the size delta to nothing.
    glm::vec2 _finalSize{0.0f, 0.0f};
    glm::vec2 _punchSize{0.0f, 0.0f};

    engine::Tween GetPunchTween() const override;
    engine::Tween GetFinalTween() const override;

    // Values "finalSize", "punchSize" and the punch timings.
    static SizeDeltaWithPunchEntry Read(const EntryValues& values);
};

} // namespace cardroom::ui
