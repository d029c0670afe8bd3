#pragma once

#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <string_view>

namespace cardroom::engine {

class TweenManager;

enum class LoopType {
    Restart, // each cycle starts again from the start
    Yoyo,    // every second cycle plays backwards (back and forth)
};

namespace detail {

class SequenceCore;

// The state shared by tweeners and sequences. A tween is a function of its position on its own timeline:
// the manager moves top-level tweens by step(delta); a sequence moves the tweens placed in it.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // One cycle's length in seconds (a sequence: its length).
    virtual float CycleDuration() const = 0;
    virtual bool IsSequence() const { return false; }

    // Total length of all cycles; a negative loop count has no end.
    bool HasEndlessLoops() const { return loops < 0; }
    float FullDuration() const;

    // Moves the tween to a position on its whole timeline (loops included) and fires what it passes.
    void Goto(double fullPosition);
    // Back to the start of its first cycle, quietly (a restarting sequence rewinds what it holds).
    virtual void Rewind();
    // The manager's step: speed factor and delay applied, then Goto.
    void Advance(float deltaSeconds);
    void Complete();
    void Kill(bool complete);

    // Integer tweens only: write every intermediate integer (true) or each step's value. False elsewhere.
    virtual bool SetWriteEveryInteger(bool everyInteger) {
        (void)everyInteger;
        return false;
    }

    // Refuses an edit of a tween that runs or sits in a sequence, with a message that says what to do.
    bool CheckEditable(std::string_view what) const;

    // Settings.
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    EaseFunction customEase;
    float speed = 1.0f;
    const void* target = nullptr;
    bool relative = false; // tweeners: the end value is an offset from the start value
    bool from = false;     // tweeners: play from the given value to the current one
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // State.
    TweenManager* manager = nullptr;
    SequenceCore* parent = nullptr;
    bool started = false; // advanced at least once (or its parent started): its timing is locked
    bool paused = false;
    bool killed = false;
    bool completed = false;
    bool startupDone = false;
    float elapsedDelay = 0.0f;
    double position =
        0.0;       // on the whole timeline; double, so that endless loops keep their precision for hours
    int cycle = 0; // the cycle `cycleTime` belongs to
    float cycleTime = 0.0f;

protected:
    // Reads start values (tweeners) or orders the parts (sequences), on the first Goto.
    virtual void Startup() {}
    // Called when a cycle begins (after the first): a restarting sequence rewinds what it holds.
    virtual void BeginCycle(bool restart) { (void)restart; }
    // Applies a time on the tween's own timeline, in [0, CycleDuration()], before its ease.
    virtual void Apply(float time) = 0;

    float Eased(float progress) const;
    bool IsBackwardCycle(int index) const { return loopType == LoopType::Yoyo && index % 2 == 1; }

private:
    void MoveWithinCycle(float toCycleTime);
    void Fire(const std::function<void()>& callback);
};

} // namespace detail
} // namespace cardroom::engine
