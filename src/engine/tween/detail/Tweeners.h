#pragma once

#include "engine/tween/TweenTraits.h"
#include "engine/tween/detail/TweenCore.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace cardroom::engine::detail {

// A value between a start (read from the getter when the tween starts) and an end, written through the
// setter.
template <class T> class ValueTweener : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T start{};
    T end{};
    float duration = 0.0f;

    float CycleDuration() const override { return duration; }

protected:
    void Startup() override {
        T current = getter ? getter() : T{};
        T target = relative ? TweenTraits<T>::Add(current, end) : end;
        if (from) {
            start = target;
            end = current;
        } else {
            start = current;
            end = target;
        }
    }
    void Apply(float time) override {
        if (!setter) {
            return;
        }
        if (duration <= 0.0f || time >= duration) {
            setter(end);
        } else {
            setter(TweenTraits<T>::Lerp(start, end, Eased(time / duration)));
        }
    }
};

// Integers: the eased value is rounded, and every integer between the last value written and the new one is
// written in turn, so that an observer sees each intermediate value. With writeEveryInteger false only the
// frame's value is written.
template <class Int> class IntegerTweener final : public ValueTweener<Int> {
public:
    bool writeEveryInteger = true;

    bool SetWriteEveryInteger(bool everyInteger) override {
        writeEveryInteger = everyInteger;
        return true;
    }

protected:
    void Startup() override {
        ValueTweener<Int>::Startup();
        // The target holds the start value already, unless the tween plays from another value.
        if (this->from) {
            _last.reset();
        } else {
            _last = this->start;
        }
    }
    void BeginCycle(bool restart) override {
        if (restart) {
            _last.reset();
        }
    }
    void Apply(float time) override {
        if (!this->setter) {
            return;
        }
        Int value = this->end;
        if (this->duration > 0.0f && time < this->duration) {
            double span = static_cast<double>(this->end) - static_cast<double>(this->start);
            value = static_cast<Int>(
                std::llround(static_cast<double>(this->start) +
                             span * static_cast<double>(this->Eased(time / this->duration))));
        }
        if (!_last || !writeEveryInteger) {
            if (!_last || *_last != value) {
                _last = value;
                this->setter(value);
            }
            return;
        }
        while (*_last != value && !this->killed) {
            _last = *_last < value ? static_cast<Int>(*_last + 1) : static_cast<Int>(*_last - 1);
            this->setter(*_last);
        }
    }
    void Rewind() override {
        _last.reset();
        ValueTweener<Int>::Rewind();
    }

private:
    std::optional<Int> _last;
};

enum class RotateMode {
    Shortest, // each angle takes the shorter way round (350 to 10 turns 20 degrees)
    FullTurn, // the plain difference of the angles, which can exceed a full turn (0 to 360 is one turn)
};

// Euler angles in degrees. The end value written is the one asked for, also when the shortest way reached it
// as an equivalent angle.
class EulerTweener final : public ValueTweener<glm::vec3> {
public:
    RotateMode mode = RotateMode::Shortest;

protected:
    void Startup() override {
        ValueTweener<glm::vec3>::Startup();
        _requestedEnd = end;
        if (mode == RotateMode::Shortest) {
            for (int axis = 0; axis < 3; ++axis) {
                float delta = std::remainder(end[axis] - start[axis], 360.0f);
                end[axis] = start[axis] + delta;
            }
        }
    }
    void Apply(float time) override {
        if (setter && (duration <= 0.0f || time >= duration)) {
            setter(_requestedEnd);
            return;
        }
        ValueTweener<glm::vec3>::Apply(time);
    }

private:
    glm::vec3 _requestedEnd{};
};

// The random source of shakes: fixed seed, so that a run (and a headless screenshot) is reproducible.
std::mt19937& ShakeRandom();

// A shake around the position it starts from: `vibrato` vibrations per second, each in a direction up to
// `randomness` degrees away from the opposite of the previous one, shrinking to nothing with fadeOut, and
// ending where it started.
template <class V> class ShakeTweener final : public TweenCore {
public:
    std::function<V()> getter;
    std::function<void(const V&)> setter;
    V strength{};
    float duration = 0.0f;
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    bool snapping = false;

    float CycleDuration() const override { return duration; }

protected:
    void Startup() override {
        _origin = getter ? getter() : V{};
        int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
        auto& random = ShakeRandom();
        std::uniform_real_distribution<float> full(0.0f, 360.0f);
        std::uniform_real_distribution<float> spread(-randomness, randomness);
        float angle = full(random);
        float depth = full(random);
        _points.assign(static_cast<std::size_t>(count), V{});
        for (int i = 0; i < count - 1; ++i) {
            if (i > 0) {
                angle = angle - 180.0f + spread(random);
                depth = depth - 180.0f + spread(random);
            }
            float scale = fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
            float radians = glm::radians(angle);
            V offset{};
            offset[0] = std::cos(radians) * strength[0] * scale;
            offset[1] = std::sin(radians) * strength[1] * scale;
            if constexpr (V::length() > 2) {
                offset[2] = std::sin(glm::radians(depth)) * strength[2] * scale;
            }
            _points[static_cast<std::size_t>(i)] = offset;
        }
    }
    void Apply(float time) override {
        if (!setter) {
            return;
        }
        if (duration <= 0.0f || time >= duration) {
            setter(_origin);
            return;
        }
        float progress = std::clamp(Eased(time / duration), 0.0f, 1.0f) * static_cast<float>(_points.size());
        auto index = std::min(static_cast<std::size_t>(progress), _points.size() - 1);
        float within = progress - static_cast<float>(index);
        V previous = index == 0 ? V{} : _points[index - 1];
        V offset = previous + (_points[index] - previous) * within;
        if (snapping) {
            offset = glm::round(offset);
        }
        setter(_origin + offset);
    }

private:
    V _origin{};
    std::vector<V> _points;
};

} // namespace cardroom::engine::detail
