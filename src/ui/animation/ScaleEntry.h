#pragma once

#include <glm/vec3.hpp>

#include "engine/scenegraph/Node.h"
#include "engine/tween/Tween.h"
#include "ui/animation/EntryValues.h"

namespace cardroom::ui {

// A move of a node's local scale.
struct ScaleEntry {
    engine::Node* _transform = nullptr;
    glm::vec3 _scale{1.0f, 1.0f, 1.0f};
    float _duration = 0.2f;
    engine::Ease _ease = engine::Ease::OutQuad;

    engine::Tween GetTween() const;

    // Values "scale", "duration", "ease".
    static ScaleEntry Read(const EntryValues& values);
};

} // namespace cardroom::ui
