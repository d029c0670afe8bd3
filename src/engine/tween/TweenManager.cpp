/*
 * Advances a list of shared tweens by index and drops those that no longer run at the end of a
 * step. Killing only marks a tween, so the list keeps its layout while callbacks run. A global
 * pointer names the current manager; while it is null, a program-wide one serves. Use saves the
 * pointer it replaces, so nested Use objects must end in the reverse order of their making.
 */
#include "engine/tween/TweenManager.h"

#include "engine/log/Log.h"
#include "engine/runtime/MainThreadGuard.h"
#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <string>

namespace cardroom::engine {

namespace {

TweenManager*& CurrentPointer() {
    static TweenManager* current = nullptr;
    return current;
}

TweenManager& ProgramManager() {
    static TweenManager manager;
    return manager;
}

// A tween placed in a sequence does not count as running: the sequence moves it, and the next Step
// drops it from the list.
bool IsRunning(const std::shared_ptr<detail::TweenCore>& tween) {
    return !tween->killed && !tween->parent;
}

} // namespace

TweenManager::~TweenManager() {
    if (CurrentPointer() == this) {
        CurrentPointer() = nullptr;
    }
}

TweenManager& TweenManager::Current() {
    auto* current = CurrentPointer();
    return current ? *current : ProgramManager();
}

TweenManager::Use::Use(TweenManager& manager) : _previous(CurrentPointer()) {
    CurrentPointer() = &manager;
}

TweenManager::Use::~Use() {
    CurrentPointer() = _previous;
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    CARDROOM_ASSERT_MAIN_THREAD("A tween");
    tween->manager = this;
    _tweens.push_back(std::move(tween));
}

void TweenManager::Step(float deltaSeconds) {
    CARDROOM_ASSERT_MAIN_THREAD("TweenManager::Step");
    // Callbacks may add tweens and make the vector reallocate, so the loop goes by index up to a
    // count fixed beforehand.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: it stays valid and keeps the tween alive through its own
        // callbacks.
        auto tween = _tweens[i];
        if (!IsRunning(tween)) {
            continue;
        }
        try {
            tween->Advance(deltaSeconds);
        } catch (...) {
            if (_onError) {
                _onError(std::current_exception());
            } else {
                try {
                    throw;
                } catch (const std::exception& e) {
                    Log::Error(std::string("Exception in a tween callback: ") + e.what());
                } catch (...) {
                    Log::Error("Exception in a tween callback");
                }
            }
        }
    }
    std::erase_if(_tweens, [](const auto& tween) { return !IsRunning(tween); });
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), IsRunning));
}

bool TweenManager::HasPlaying() const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [](const auto& tween) { return IsRunning(tween) && !tween->paused; });
}

// A null `target` matches every running tween whose target is unset.
int TweenManager::KillTarget(const void* target, bool complete) {
    int killed = 0;
    // Kill can run callbacks that add tweens; the copy keeps the loop valid, and the added ones
    // survive.
    auto snapshot = _tweens;
    for (auto& tween : snapshot) {
        if (IsRunning(tween) && tween->target == target) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    auto snapshot = _tweens;
    for (auto& tween : snapshot) {
        if (IsRunning(tween)) {
            tween->Kill(complete);
        }
    }
    // The killed tweens leave the list in the next Step: this may run inside a tween's callback, while Step
    // walks the list by index.
}

void TweenManager::SetErrorHandler(std::function<void(std::exception_ptr)> handler) {
    _onError = std::move(handler);
}

} // namespace cardroom::engine
