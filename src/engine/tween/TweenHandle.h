#pragma once

#include "engine/tween/detail/TweenCore.h"

#include <memory>

namespace cardroom::engine::detail {

// The settings and queries that tweens and sequences share. Setters return the handle, so they chain:
//   Tween::To(get, set, 1.0f, 0.25f).SetEase(Ease::InQuad).SetDelay(0.1f).OnComplete(done);
// Timing (delay, loops, ease, relative, from) can be set only before the tween starts and before it is placed
// in a sequence; a later edit is refused with a warning. Speed and callbacks can be changed at any time.
// An empty handle ignores everything. Main thread only.
template <class Self> class TweenHandle {
public:
    Self& SetEase(Ease ease) {
        if (Editable("SetEase")) {
            _core->ease = ease;
            _core->customEase = nullptr;
        }
        return self();
    }
    Self& SetEase(EaseFunction ease) {
        if (Editable("SetEase")) {
            _core->customEase = std::move(ease);
        }
        return self();
    }
    Self& SetDelay(float seconds) {
        if (Editable("SetDelay")) {
            _core->delay = seconds > 0.0f ? seconds : 0.0f;
        }
        return self();
    }
    // A negative count loops without end.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        if (Editable("SetLoops")) {
            _core->loops = count == 0 ? 1 : count;
            _core->loopType = type;
        }
        return self();
    }
    // Speed factor of a top-level tween (1: real time); tweenable, e.g. to slow a spin down.
    Self& SetSpeed(float factor) {
        if (_core) {
            _core->speed = factor > 0.0f ? factor : 0.0f;
        }
        return self();
    }
    // The key of "kill every running tween of this target" (TweenManager::KillTarget).
    Self& SetTarget(const void* target) {
        if (_core) {
            _core->target = target;
        }
        return self();
    }
    Self& OnStart(std::function<void()> callback) { return Set(&TweenCore::onStart, std::move(callback)); }
    Self& OnUpdate(std::function<void()> callback) { return Set(&TweenCore::onUpdate, std::move(callback)); }
    // After each cycle of a looping tween (and after the last one).
    Self& OnStepComplete(std::function<void()> callback) {
        return Set(&TweenCore::onStepComplete, std::move(callback));
    }
    Self& OnComplete(std::function<void()> callback) {
        return Set(&TweenCore::onComplete, std::move(callback));
    }
    Self& OnKill(std::function<void()> callback) { return Set(&TweenCore::onKill, std::move(callback)); }

    Self& Pause() {
        if (_core) {
            _core->paused = true;
        }
        return self();
    }
    Self& Play() {
        if (_core) {
            _core->paused = false;
        }
        return self();
    }

    // Ends the tween where it stands, or at its end (its completion callback runs) with complete = true.
    void Kill(bool complete = false) {
        if (_core) {
            _core->Kill(complete);
        }
    }
    // Jumps to the end, runs the completion callback and ends the tween (not for endless loops).
    void Complete() {
        if (_core) {
            _core->Complete();
        }
    }

    bool IsValid() const { return static_cast<bool>(_core); }
    bool IsActive() const { return _core && !_core->killed; }
    bool IsPlaying() const { return IsActive() && !_core->paused && !_core->completed; }
    bool IsComplete() const { return _core && _core->completed; }
    float Speed() const { return _core ? _core->speed : 0.0f; }
    float Delay() const { return _core ? _core->delay : 0.0f; }
    // One cycle, or all of them (infinity for endless loops).
    float Duration(bool includeLoops = true) const {
        return !_core ? 0.0f : includeLoops ? _core->FullDuration() : _core->CycleDuration();
    }
    // Position on the whole timeline (delay excluded).
    float Elapsed() const { return _core ? static_cast<float>(_core->position) : 0.0f; }
    int CompletedLoops() const { return _core ? _core->cycle + (_core->completed ? 1 : 0) : 0; }

    const std::shared_ptr<TweenCore>& Core() const { return _core; }
    bool operator==(const TweenHandle& other) const { return _core == other._core; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    Self& self() { return static_cast<Self&>(*this); }
    bool Editable(const char* what) const { return _core && _core->CheckEditable(what); }
    Self& Set(std::function<void()> TweenCore::*member, std::function<void()> callback) {
        if (_core && !_core->killed) {
            (*_core).*member = std::move(callback);
        }
        return self();
    }

    std::shared_ptr<TweenCore> _core;
};

} // namespace cardroom::engine::detail
