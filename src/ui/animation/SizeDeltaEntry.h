#pragma once

#include <glm/vec2.hpp>

#include "engine/canvas/RectTransform.h"
#include "engine/tween/Tween.h"
#include "ui/animation/EntryValues.h"

namespace cardroom::ui {

// A change of a rectangle's size.
struct SizeDeltaEntry {
    engine::RectTransform* _rectTransform = nullptr;
    glm::vec2 _sizeDelta{0.0f, 0.0f};
    float _duration = 0.2f;
    engine::Ease _ease = engine::Ease::OutQuad;

    engine::Tween GetTween() const;

    // Values "sizeDelta", "duration", "ease".
    static SizeDeltaEntry Read(const EntryValues& values);
};

} // namespace cardroom::ui
