/*
 * Builds the tween kinds that need more than the generic To, and the setters for tweens alone. A
 * factory fills a core with getter, setter, end and duration, and Register then hands it to the
 * current tween manager and wraps it in a handle. Value and Fade instead wrap their functions in
 * lambdas and go through To, as tweens of a single float. The setters change the core only while
 * it is still editable.
 */
#include "engine/tween/Tween.h"

#include "engine/log/Log.h"

namespace cardroom::engine {

namespace detail {

std::mt19937& ShakeRandom() {
    // A fixed seed, so the series of numbers is the same in each run. The generator is shared by
    // everything that calls this, so one user's draws shift what the next one gets.
    static std::mt19937 random(0x5EED);
    return random;
}

} // namespace detail

Tween Tween::Register(std::shared_ptr<detail::TweenCore> core) {
    // The manager gets a copy of the pointer first, because the next line moves it away.
    TweenManager::Current().Add(core);
    return Tween(std::move(core));
}

Tween Tween::ToEuler(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                     glm::vec3 end, float duration, RotateMode mode) {
    auto core = std::make_shared<detail::EulerTweener>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->end = end;
    // The comparison also turns a NaN duration into 0, as NaN > 0 is false.
    core->duration = duration > 0.0f ? duration : 0.0f;
    core->mode = mode;
    return Register(core);
}

namespace {

// Returns a handle whose core is not yet registered. Register is private to Tween and out of reach
// for a free function, so both Shake overloads take the core out and register it themselves.
template <class V>
Tween MakeShake(std::function<V()> getter, std::function<void(const V&)> setter, float duration, V strength,
                int vibrato, float randomness, bool fadeOut, bool snapping) {
    auto core = std::make_shared<detail::ShakeTweener<V>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->duration = duration > 0.0f ? duration : 0.0f;
    core->strength = strength;
    core->vibrato = vibrato;
    core->randomness = randomness;
    core->fadeOut = fadeOut;
    core->snapping = snapping;
    return Tween(core);
}

} // namespace

Tween Tween::Shake(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                   float duration, glm::vec2 strength, int vibrato, float randomness, bool fadeOut,
                   bool snapping) {
    auto tween = MakeShake(std::move(getter), std::move(setter), duration, strength, vibrato, randomness,
                           fadeOut, snapping);
    return Register(tween.Core());
}

Tween Tween::Shake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                   float duration, glm::vec3 strength, int vibrato, float randomness, bool fadeOut,
                   bool snapping) {
    auto tween = MakeShake(std::move(getter), std::move(setter), duration, strength, vibrato, randomness,
                           fadeOut, snapping);
    return Register(tween.Core());
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    // The getter returns a fixed number, so the start is `from` whatever the receiver holds at
    // that time.
    return To([from] { return from; },
              [onValue = std::move(onValue)](float value) {
                  if (onValue) {
                      onValue(value);
                  }
              },
              to, duration);
}

Tween Tween::Fade(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                  float alpha, float duration) {
    // A copy, because both lambdas need the getter: one for the starting alpha, the other to read
    // the colour again at each write. Without a getter the alpha starts at 0 and nothing is
    // written.
    auto read = getter;
    return To([read] { return read ? read().a : 0.0f; },
              [read = std::move(getter), write = std::move(setter)](float value) {
                  if (read && write) {
                      auto colour = read();
                      colour.a = value;
                      write(colour);
                  }
              },
              alpha, duration);
}

Tween& Tween::SetWriteEveryInteger(bool everyInteger) {
    if (!Editable("SetWriteEveryInteger")) {
        return *this;
    }
    // The core itself tells whether it can take the setting; false means it is not an integer
    // tween, and the handle stays usable for further calls.
    if (!_core->SetWriteEveryInteger(everyInteger)) {
        Log::Warning("Tween.SetWriteEveryInteger ignored: the tween is not an integer tween.");
    }
    return *this;
}

Tween& Tween::SetRelative(bool isRelative) {
    if (Editable("SetRelative")) {
        _core->relative = isRelative;
    }
    return *this;
}

Tween& Tween::From() {
    if (Editable("From")) {
        // Only marks the core; the end value stored there stays as given.
        _core->from = true;
    }
    return *this;
}

} // namespace cardroom::engine
