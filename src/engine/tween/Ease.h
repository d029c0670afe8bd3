#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace cardroom::engine {

// The standard easing functions. Unset means "the program-wide default" (quadratic ease-out unless changed).
enum class Ease {
    Unset,
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
};

// An ease as a function from progress 0..1 to eased progress (0 at 0, 1 at 1; back eases overshoot).
using EaseFunction = std::function<float(float)>;

float Evaluate(Ease ease, float progress);

// An ease by its name in authored values ("Linear", "InQuad", "OutQuad", ...); none for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

// The ease of every tween that names none. Main thread only.
Ease DefaultEase();
void SetDefaultEase(Ease ease);

} // namespace cardroom::engine
