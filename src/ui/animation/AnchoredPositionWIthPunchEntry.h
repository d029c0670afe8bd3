/*
 * Describes a two-part move of one rectangle: this type adds the target and the positions, while
 * the timings come from BasePunchEntry.
 */
#pragma once

#include <glm/vec2.hpp>

#include "engine/canvas/RectTransform.h"
#include "ui/animation/BasePunchEntry.h"

namespace cardroom::ui {

struct AnchoredPositionWIthPunchEntry : BasePunchEntry {
    // Not owned, and null until Read sets it.
    engine::RectTransform* _rectTransform = nullptr;
    glm::vec2 _punchPosition{0.0f, 0.0f};
    glm::vec2 _finalPosition{0.0f, 0.0f};

    engine::Tween GetPunchTween() const override;
    engine::Tween GetFinalTween() const override;
    glm::vec2 FinalPosition() const { return _finalPosition; }

    // Values "punchPosition", "finalPosition" and the punch timings.
    static AnchoredPositionWIthPunchEntry Read(const EntryValues& values);
};

} // namespace cardroom::ui
