#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace cardroom::engine {

namespace detail {
class TweenCore;
}

// Owns the running top-level tweens and moves them, only through Step(delta), once per frame (the frame
// loop's tween phase). New tweens register with the current manager: the program's one, or one a test or a
// frame loop put in place with TweenManager::Use. Main thread only.
class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Current();

    // Makes a manager the current one for the lifetime of the object.
    class Use {
    public:
        explicit Use(TweenManager& manager);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        TweenManager* _previous;
    };

    // Moves every playing tween by delta seconds (times its speed factor); tweens made during the step start
    // on the next one. An exception of a tween's callback goes to the error handler (default: the log) and
    // the other tweens go on.
    void Step(float deltaSeconds);

    void Add(std::shared_ptr<detail::TweenCore> tween);

    // Playing tweens (killed, finished and sequenced ones excluded; paused ones included).
    std::size_t ActiveCount() const;
    // Whether a tween will move on the next step (an idle frame loop may sleep otherwise).
    bool HasPlaying() const;

    // Kills every running tween whose target is `target`, completing it first with complete = true.
    // Returns how many were killed.
    int KillTarget(const void* target, bool complete = false);
    void KillAll(bool complete = false);

    void SetErrorHandler(std::function<void(std::exception_ptr)> handler);

private:
    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
    std::function<void(std::exception_ptr)> _onError;
};

} // namespace cardroom::engine
