#pragma once

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/Tweeners.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace cardroom::engine {

using detail::RotateMode;

// A handle on one tween. A tween starts playing when it is made: the tween manager (stepped by the frame
// loop) moves it from the next frame on, and it reads its start value from the getter on its first step,
// after its delay. Placed in a sequence it plays as part of the sequence instead. The handle is shared:
// copies refer to the same tween, and a finished or killed tween stays queryable. Main thread only.
//
// Targets are reached through getter and setter functions, so that any object (a node, a rect transform, a
// canvas group, a reactive number) can be tweened; the helpers of the scene and canvas layers build on these.
class Tween : public detail::TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}

    // A tween of the getter's value type to `end` over `duration` seconds. Integers write every intermediate
    // integer; quaternions turn the shortest way; other types interpolate with TweenTraits.
    template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
    static Tween To(Getter getter, Setter setter, const std::type_identity_t<T>& end, float duration) {
        std::shared_ptr<detail::ValueTweener<T>> core;
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            core = std::make_shared<detail::IntegerTweener<T>>();
        } else {
            core = std::make_shared<detail::ValueTweener<T>>();
        }
        core->getter = std::move(getter);
        core->setter = [setter = std::move(setter)](const T& value) mutable { setter(value); };
        core->end = end;
        core->duration = duration > 0.0f ? duration : 0.0f;
        return Register(core);
    }

    // Euler angles in degrees, the shortest way (per angle) or as a full turn (the plain difference).
    static Tween ToEuler(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                         glm::vec3 end, float duration, RotateMode mode = RotateMode::Shortest);

    // A shake of a position around where it stands when the shake starts; it ends there.
    static Tween Shake(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                       float duration, glm::vec2 strength, int vibrato = 10, float randomness = 90.0f,
                       bool fadeOut = true, bool snapping = false);
    static Tween Shake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                       float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                       bool fadeOut = true, bool snapping = false);

    // A number from `from` to `to` handed to `onValue` at every step (progress values, curves).
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);

    // The alpha of a colour (r, g, b, a), the colour's other channels left as they are when each step writes.
    static Tween Fade(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                      float alpha, float duration);

    // Integer tweens: write only each frame's value instead of every intermediate integer.
    Tween& SetWriteEveryInteger(bool everyInteger);
    // The end is an offset from the start value.
    Tween& SetRelative(bool isRelative = true);
    // Play from the given end value to the value the target has when the tween starts.
    Tween& From();

private:
    static Tween Register(std::shared_ptr<detail::TweenCore> core);
};

} // namespace cardroom::engine
