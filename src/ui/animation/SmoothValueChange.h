#pragma once

#include <functional>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/tween/Tween.h"

namespace cardroom::ui {

// Counts a reactive number up (or down) smoothly, so that its subscribers see the values on the way.
class SmoothValueChange {
public:
    // Tweens the property from its value to value + amount over `duration` seconds, assigning each step's
    // value, then calls `callback` (may be empty); an amount of 0 still takes `duration`. The property must
    // outlive the tween. The tween is returned so that it can be placed in a sequence.
    static engine::Tween Increment(engine::ReactiveProperty<int>& property, int amount, float duration,
                                   std::function<void()> callback, engine::Ease ease = engine::Ease::Unset);
};

} // namespace cardroom::ui
