#pragma once

#include <glm/vec2.hpp>

#include "engine/canvas/RectTransform.h"
#include "engine/tween/Tween.h"
#include "ui/animation/EntryValues.h"

namespace cardroom::ui {

// Layout values of one anchored-position move; every GetTween makes a new tween that starts at once from
// where the rectangle stands.
struct AnchoredPositionEntry {
    engine::RectTransform* _rectTransform = nullptr;
    glm::vec2 _toPosition{0.0f, 0.0f};
    float _duration = 0.25f;
    engine::Ease _ease = engine::Ease::Unset;

    engine::Tween GetTween() const;
    glm::vec2 ToPosition() const { return _toPosition; }
    void SetAnchoredPosition(glm::vec2 position) const;

    // Values "toPosition", "duration", "ease".
    static AnchoredPositionEntry Read(const EntryValues& values);
};

} // namespace cardroom::ui
