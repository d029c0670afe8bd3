/*
 * Moves a tween along a timeline that spans all its cycles and fires its callbacks on the way.
 * Advance turns a frame's delta into a position and passes it to Goto, which splits it into a
 * cycle and a time within that cycle; MoveWithinCycle then hands the time to the subclass's Apply.
 * A top-level tween is killed once it completes. A placed one is moved by its sequence through
 * Goto alone, and stays alive so that it can be rewound and played again.
 */
#include "engine/tween/detail/TweenCore.h"

#include "engine/log/Log.h"
#include "engine/tween/detail/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace cardroom::engine::detail {

// The delay is not included, and a loop count of 0 plays as one cycle.
float TweenCore::FullDuration() const {
    if (loops < 0) {
        return std::numeric_limits<float>::infinity();
    }
    return CycleDuration() * static_cast<float>(std::max(loops, 1));
}

float TweenCore::Eased(float progress) const {
    return customEase ? customEase(progress) : Evaluate(ease, progress);
}

void TweenCore::Fire(const std::function<void()>& callback) {
    if (callback && !killed) {
        auto copy = callback; // the callback may kill the tween, which clears its callbacks
        copy();
    }
}

void TweenCore::MoveWithinCycle(float toCycleTime) {
    float length = CycleDuration();
    // In a backward cycle of length 2, a cycle time of 0.5 applies 1.5; `cycleTime` itself keeps
    // the unmirrored 0.5.
    Apply(IsBackwardCycle(cycle) ? length - toCycleTime : toCycleTime);
    cycleTime = toCycleTime;
}

void TweenCore::Goto(double target) {
    if (killed) {
        return;
    }
    bool first = false;
    if (!startupDone) {
        startupDone = true;
        first = true;
        Startup();
        Fire(onStart);
    }
    const float length = CycleDuration();
    const bool endless = HasEndlessLoops();
    const int cycles = std::max(loops, 1);
    const double total = FullDuration();
    target = std::clamp(target, 0.0, total);
    // The first call goes on even at position 0, so that the start value gets applied.
    if (!first && target == position) {
        return;
    }
    position = target; // callbacks fired on the way see where the tween is going

    if (length <= 0.0f) {
        // Nothing to interpolate: the tween is at its end at once.
        if (!completed) {
            Apply(0.0f);
            completed = true;
            Fire(onUpdate);
            Fire(onStepComplete);
            Fire(onComplete);
        }
        return;
    }

    int newCycle;
    float newTime;
    // The end belongs to the last cycle: with 2 loops of length 2, target 4 gives cycle 1 at time
    // 2, where the division below would give cycle 2 at time 0.
    if (!endless && target >= total) {
        newCycle = cycles - 1;
        newTime = length;
    } else {
        // Target 5 with length 2 gives cycle 2 at time 1. The cap avoids an undefined cast to int,
        // and the clamp absorbs rounding.
        double cycles = std::floor(target / length);
        newCycle = cycles >= static_cast<double>(std::numeric_limits<int>::max())
                       ? std::numeric_limits<int>::max()
                       : static_cast<int>(cycles);
        newTime = std::clamp(static_cast<float>(target - cycles * length), 0.0f, length);
    }

    // Each cycle is played to its end before the next begins, so a long step skips no
    // onStepComplete. From cycle 0 to cycle 2 it fires twice.
    if (newCycle > cycle) {
        MoveWithinCycle(length);
        while (cycle < newCycle && !killed) {
            Fire(onStepComplete);
            ++cycle;
            cycleTime = 0.0f;
            BeginCycle(loopType == LoopType::Restart);
            if (cycle < newCycle) {
                MoveWithinCycle(length);
            }
        }
    } else if (newCycle < cycle) {
        // Only a parent that plays backwards moves a tween back over a cycle boundary.
        MoveWithinCycle(0.0f);
        cycle = newCycle;
        cycleTime = length;
    }
    // A callback above may have killed the tween, and nothing may be written after that.
    if (killed) {
        return;
    }
    MoveWithinCycle(newTime);
    Fire(onUpdate);
    if (!endless && target >= total) {
        if (!completed) {
            // Set before the callbacks, so that a Kill(true) from one of them does not go through
            // Complete again. The last cycle's onStepComplete fires here, not in the loop above.
            completed = true;
            Fire(onStepComplete);
            Fire(onComplete);
        }
    } else {
        // A tween moved back from its end can complete once more.
        completed = false;
    }
}

// Start values stay as first read, and onStart does not fire a second time, because `startupDone`
// is kept.
void TweenCore::Rewind() {
    if (!startupDone) {
        return;
    }
    position = 0.0;
    cycle = 0;
    cycleTime = 0.0f;
    completed = false;
    Apply(0.0f);
}

void TweenCore::Advance(float deltaSeconds) {
    if (killed || paused || completed) {
        return;
    }
    // Set even while the delay runs, so the first step already locks the settings. A tween paused
    // before then stays editable.
    started = true;
    float dt = deltaSeconds * speed;
    if (elapsedDelay < delay) {
        elapsedDelay += dt;
        if (elapsedDelay < delay) {
            return;
        }
        // Time left over goes into the tween: with a delay of 0.5, 0.4 elapsed and a step of 0.2,
        // it starts at 0.1. The speed factor shortens or stretches the delay too.
        dt = elapsedDelay - delay;
        elapsedDelay = delay;
    }
    Goto(position + static_cast<double>(dt));
    if (completed && !killed) {
        Kill(false);
    }
}

void TweenCore::Complete() {
    if (killed) {
        return;
    }
    if (parent) {
        Log::Warning(
            "Tween.Complete ignored: the tween is part of a sequence; complete the sequence instead.");
        return;
    }
    if (HasEndlessLoops()) {
        Log::Warning("Tween.Complete ignored: the tween loops without end; kill it instead.");
        return;
    }
    started = true;
    // Skips what is left of the delay; a paused tween completes as well.
    elapsedDelay = delay;
    Goto(FullDuration());
    if (!killed) {
        Kill(false);
    }
}

void TweenCore::Kill(bool complete) {
    if (killed) {
        return;
    }
    if (parent) {
        Log::Warning("Tween.Kill ignored: the tween is part of a sequence; kill the sequence instead.");
        return;
    }
    // An endless tween has no end to go to, so it is killed where it stands.
    if (complete && !HasEndlessLoops() && !completed) {
        Complete();
        return; // Complete() kills it
    }
    auto self = shared_from_this(); // the callbacks may hold the last handle
    // Moved out and called last, with `killed` already set: a Kill from inside it returns at once,
    // so it runs only once.
    auto onKilled = std::move(onKill);
    killed = true;
    onStart = onUpdate = onStepComplete = onComplete = nullptr;
    if (IsSequence()) {
        static_cast<SequenceCore*>(this)->ReleaseParts();
    }
    if (onKilled) {
        onKilled();
    }
}

bool TweenCore::CheckEditable(std::string_view what) const {
    const char* reason = nullptr;
    if (killed) {
        reason = "the tween was killed; make a new one";
    } else if (parent) {
        reason = "the tween is placed in a sequence; set it up before placing it";
    } else if (started) {
        reason = "the tween has started; set it up in the frame it is made, before the frame loop steps it";
    }
    if (reason) {
        Log::Warning(std::string(what) + " ignored: " + reason + ".");
        return false;
    }
    return true;
}

} // namespace cardroom::engine::detail
