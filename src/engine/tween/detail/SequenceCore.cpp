/*
 * Builds a timeline of parts with start and end times, then plays it by sweeping a playhead over
 * them. Placement works only until the sequence starts, is killed or is itself placed. During play
 * the base class picks the cycle and calls Apply, which eases the time into a playhead position;
 * MovePlayhead then moves the tweens and runs the callbacks between the old position and the new.
 * Nested sequences go through the same path by way of Goto.
 */
#include "engine/tween/detail/SequenceCore.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <string>

namespace cardroom::engine::detail {

bool SequenceCore::CheckOpen(const char* what) const {
    return CheckEditable(std::string("Sequence.") + what);
}

bool SequenceCore::IsSelfOrAncestor(const TweenCore* tween) const {
    for (const TweenCore* node = this; node; node = node->parent) {
        if (node == tween) {
            return true;
        }
    }
    return false;
}

bool SequenceCore::Insert(const std::shared_ptr<TweenCore>& tween, float at, const char* what) {
    if (!tween || !CheckOpen(what)) {
        return false;
    }
    const char* refusal = nullptr;
    if (tween->parent) {
        refusal = "the tween is already placed in a sequence; a tween can be placed only once";
    } else if (tween->killed) {
        refusal = "the tween was killed";
    } else if (tween->started) {
        refusal = "the tween has already started playing on its own; place it in the frame it is made";
    } else if (IsSelfOrAncestor(tween.get())) {
        refusal = "a sequence cannot be placed inside itself";
    }
    if (refusal) {
        Log::Warning(std::string("Sequence.") + what + " ignored: " + refusal + ".");
        return false;
    }
    // An endless tween has an infinite FullDuration, which would make this sequence's length
    // infinite too.
    if (tween->HasEndlessLoops()) {
        Log::Warning(std::string("Sequence.") + what +
                     ": a tween that loops without end plays its loop once inside a sequence.");
        tween->loops = 1;
    }
    float position = at;
    // Placed at 2 with a delay of 0.5, a tween of 1 second runs from 2.5 to 3.5, while a sequence
    // of length 1 sits at 2 and grows to 1.5. This comes before `parent` is set, because
    // PrependInterval refuses a placed sequence.
    if (tween->IsSequence()) {
        if (tween->delay > 0.0f) {
            static_cast<SequenceCore&>(*tween).PrependInterval(tween->delay);
        }
    } else {
        position += tween->delay;
    }
    tween->delay = 0.0f;
    tween->elapsedDelay = 0.0f;
    // From here on the manager passes the tween over and only this sequence moves it.
    tween->parent = this;
    insertTime = position;
    float end = position + tween->FullDuration();
    _parts.push_back({tween, {}, position, end});
    length = std::max(length, end);
    return true;
}

bool SequenceCore::InsertCallback(float at, std::function<void()> callback, const char* what) {
    if (!CheckOpen(what)) {
        return false;
    }
    insertTime = at;
    _parts.push_back({nullptr, std::move(callback), at, at});
    length = std::max(length, at);
    return true;
}

bool SequenceCore::AppendInterval(float seconds) {
    if (!CheckOpen("AppendInterval")) {
        return false;
    }
    // Taken before the length grows: with length 3 and an interval of 1, the insert time is 3 and
    // the length 4.
    insertTime = length;
    length += std::max(seconds, 0.0f);
    return true;
}

bool SequenceCore::PrependInterval(float seconds) {
    if (!CheckOpen("PrependInterval")) {
        return false;
    }
    seconds = std::max(seconds, 0.0f);
    for (auto& part : _parts) {
        part.start += seconds;
        part.end += seconds;
    }
    insertTime = 0.0f;
    length += seconds;
    return true;
}

void SequenceCore::Startup() {
    // MovePlayhead relies on this order. The sort is stable, so callbacks at the same time run in
    // the order they were placed.
    std::stable_sort(_parts.begin(), _parts.end(),
                     [](const Part& a, const Part& b) { return a.start < b.start; });
}

void SequenceCore::BeginCycle(bool restart) {
    if (restart) {
        // Last part first: where several parts write the same value, the earliest one writes its
        // start value last.
        for (auto it = _parts.rbegin(); it != _parts.rend(); ++it) {
            if (it->tween) {
                it->tween->Rewind();
            }
        }
        // Below zero again, so that a callback at 0 fires in the new cycle too.
        _playhead = -1.0f;
    }
}

void SequenceCore::Rewind() {
    if (!startupDone) {
        return;
    }
    // The base version's Apply(0) is left out, since it would move the playhead from -1 to 0 and
    // fire the callbacks placed at 0.
    BeginCycle(true);
    position = 0.0;
    cycle = 0;
    cycleTime = 0.0f;
    completed = false;
}

void SequenceCore::Apply(float time) {
    float to = length > 0.0f ? length * Eased(time / length) : 0.0f;
    float from = _playhead;
    // Stored before the move, so that a callback that throws is not run again by the next step.
    _playhead = to;
    MovePlayhead(from, to);
}

void SequenceCore::MovePlayhead(float from, float to) {
    auto visit = [&](Part& part) {
        if (part.tween) {
            // Past its end the part goes to its own full duration: (start + duration) - start need not give
            // the duration back in floats, and a nested tween left a hair short of its end never completes.
            part.tween->Goto(to >= part.end ? part.tween->FullDuration()
                                            : std::clamp(to - part.start, 0.0f, part.end - part.start));
        } else if (part.callback) {
            // The callback may kill the sequence, and ReleaseParts then clears the stored function
            // while it is still running.
            auto callback = part.callback;
            callback();
        }
    };
    if (to >= from) {
        for (std::size_t i = 0; i < _parts.size() && !killed; ++i) {
            auto& part = _parts[i];
            // A callback fires when the move leaves a point before it and reaches or passes it:
            // with one at 1, a move from 0 to 1 fires it and the next from 1 to 2 does not. A
            // tween is visited whenever the move touches its span, even if it jumps right over it.
            bool reached =
                part.tween ? (to >= part.start && from <= part.end) : (from < part.start && part.start <= to);
            if (reached) {
                visit(part);
            }
        }
    } else {
        // Backwards, later parts are undone first, and the end point is left out: a move from 2 to
        // 1 leaves a callback at 1 to the move from 1 to 0.
        for (std::size_t i = _parts.size(); i-- > 0 && !killed;) {
            auto& part = _parts[i];
            bool reached =
                part.tween ? (from >= part.start && to <= part.end) : (to < part.start && part.start <= from);
            if (reached) {
                visit(part);
            }
        }
    }
}

// Kill refuses a placed tween, so the parts are marked here directly and their onKill does not
// run. The entries stay in the list, because MovePlayhead may be walking it.
void SequenceCore::ReleaseParts() {
    for (auto& part : _parts) {
        if (part.tween) {
            part.tween->killed = true;
            part.tween->onStart = part.tween->onUpdate = part.tween->onStepComplete = part.tween->onComplete =
                part.tween->onKill = nullptr;
            if (part.tween->IsSequence()) {
                static_cast<SequenceCore&>(*part.tween).ReleaseParts();
            }
        }
        part.callback = nullptr;
    }
}

} // namespace cardroom::engine::detail
