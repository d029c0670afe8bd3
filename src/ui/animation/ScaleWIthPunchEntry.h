/*
 * Declares the punch entry for a node's local scale, with the sequence and timings inherited from
 * BasePunchEntry.
 */
#pragma once

#include <glm/vec3.hpp>

#include "engine/scenegraph/Node.h"
#include "ui/animation/BasePunchEntry.h"

namespace cardroom::ui {

struct ScaleWIthPunchEntry : BasePunchEntry {
    engine::Node* _transform = nullptr;
    glm::vec3 _finalScale{1.0f, 1.0f, 1.0f};
    // By default overshoots the final scale by a tenth in x and y, leaving z alone.
    glm::vec3 _punchScale{1.1f, 1.1f, 1.0f};

    engine::Tween GetPunchTween() const override;
    engine::Tween GetFinalTween() const override;
    void SetScale(glm::vec3 scale) const;

    // Values "finalScale", "punchScale" and the punch timings.
    static ScaleWIthPunchEntry Read(const EntryValues& values);
};

} // namespace cardroom::ui
