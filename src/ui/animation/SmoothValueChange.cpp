/*
 * Builds a tween that counts a reactive integer by a given amount through its own getter and
 * setter.
 */
#include "ui/animation/SmoothValueChange.h"

namespace cardroom::ui {

engine::Tween SmoothValueChange::Increment(engine::ReactiveProperty<int>& property, int amount,
                                           float duration, std::function<void()> callback,
                                           engine::Ease ease) {
    // Fixed at the call: from 10 with amount -3 the end is 7, even if the property changes before
    // the tween starts.
    const int end = property.Value() + amount;
    auto tween = engine::Tween::To([&property] { return property.Value(); },
                                   [&property](int value) { property.SetValue(value); }, end, duration)
                     .SetWriteEveryInteger(false)
                     .SetEase(ease);
    if (callback) {
        tween.OnComplete(std::move(callback));
    }
    return tween;
}

} // namespace cardroom::ui
