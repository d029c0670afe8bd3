/*
 * Checks where a sequence places its parts and how it plays them, through delays, nesting, easing,
 * loops, killing and late edits. The fixture makes its own TweenManager the current one, and time
 * moves only when a test steps that manager. Probe tweens note in starts when they began, measured
 * against the fixture's root, so a sequence that holds probes has to be stored in root before it
 * is stepped. Parts have to be added before the first step, after which a sequence refuses them.
 */
#include "engine/log/Log.h"
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace cardroom::engine;

namespace {

// Steps of 1/8 s keep every time in these tests exact in binary.
constexpr float kStep = 0.125f;

class TweenSequence : public ::testing::Test {
public:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            manager.Step(kStep);
        }
    }
    // Adding 0.5 before the cast rounds to the nearest whole number of frames: 1.25 s gives 10.5
    // and so 10 steps.
    void StepFor(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

    // A linear tween of its own number that records where its sequence stood when it began.
    Tween Probe(const std::string& name, float duration, float delay = 0.0f) {
        // Held by both lambdas, so the number lives on after Probe has returned.
        auto value = std::make_shared<float>(0.0f);
        auto tween = Tween::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, duration)
                         .SetEase(Ease::Linear)
                         .SetDelay(delay);
        // A raw pointer, because an owning one inside the tween's own callback would keep the
        // tween alive through itself.
        auto* self = tween.Core().get();
        tween.OnUpdate([this, name, self] {
            if (!starts.count(name)) {
                // Noted at the first update only. Taking the tween's own position from the root's
                // time gives the moment it began, even when the first update comes later: a root
                // at 1.375 and a position of 0.125 give 1.25.
                starts[name] = root.Elapsed() - self->position;
            }
        });
        return tween;
    }

    TweenManager manager;
    // Declared after the manager so that it is destroyed first, while the manager still exists.
    TweenManager::Use use{manager};
    Sequence root;
    std::map<std::string, float> starts;
};

// One row of the placement table. The length and insert time are compared right after build,
// before any step; starts is compared once the sequence has played.
struct PlacementCase {
    const char* name;
    std::function<void(TweenSequence&, Sequence&)> build;
    float length;
    float insertTime;
    std::map<std::string, float> starts;
};

} // namespace

TEST_F(TweenSequence, PlacesTweensByLengthInsertTimeAndDelay) {
    const std::vector<PlacementCase> cases = {
        {"append after append",
         [](TweenSequence& t, Sequence& s) { s.Append(t.Probe("a", 1.0f)).Append(t.Probe("b", 0.5f)); },
         1.5f,
         1.0f,
         {{"a", 0.0f}, {"b", 1.0f}}},
        {"append with a delay",
         [](TweenSequence& t, Sequence& s) {
             // The delay pushes b from 1.0 to 1.25, and the length becomes 1.25 + 0.5 = 1.75.
             s.Append(t.Probe("a", 1.0f)).Append(t.Probe("b", 0.5f, 0.25f));
         },
         1.75f,
         1.25f,
         {{"a", 0.0f}, {"b", 1.25f}}},
        {"joined tweens add their delays",
         [](TweenSequence& t, Sequence& s) {
             // A delay also moves the insert time, so the next Join starts from there: b at 0 +
             // 0.5, then c at 0.5 + 0.25 = 0.75, which ends at 1.75.
             s.Append(t.Probe("a", 1.0f)).Join(t.Probe("b", 1.0f, 0.5f)).Join(t.Probe("c", 1.0f, 0.25f));
         },
         1.75f,
         0.75f,
         {{"a", 0.0f}, {"b", 0.5f}, {"c", 0.75f}}},
        {"an interval moves the insert time to the length, then lengthens",
         [](TweenSequence& t, Sequence& s) {
             // The interval sets the insert time to 1.0, where it begins, and not to 1.5, where it
             // ends. So b joins at 1.0 and is over at 1.25, inside the length.
             s.Append(t.Probe("a", 1.0f)).AppendInterval(0.5f).Join(t.Probe("b", 0.25f));
         },
         1.5f,
         1.0f,
         {{"a", 0.0f}, {"b", 1.0f}}},
        {"an interval at the start",
         [](TweenSequence& t, Sequence& s) { s.AppendInterval(0.5f).Append(t.Probe("a", 0.5f)); },
         1.0f,
         0.5f,
         {{"a", 0.5f}}},
        {"a callback is placed at the length and sets the insert time",
         [](TweenSequence& t, Sequence& s) {
             s.Append(t.Probe("a", 1.0f)).AppendCallback([&t] { t.starts["callback"] = t.root.Elapsed(); });
             // Insert takes the insert time back to 0.25, and c joins there. Both end at 0.5, so
             // the length stays at the 1.5 reached by the interval.
             s.AppendInterval(0.5f).Insert(0.25f, t.Probe("b", 0.25f)).Join(t.Probe("c", 0.25f));
         },
         1.5f,
         0.25f,
         {{"a", 0.0f}, {"callback", 1.0f}, {"b", 0.25f}, {"c", 0.25f}}},
        {"insert at a time adds the delay",
         [](TweenSequence& t, Sequence& s) {
             // The insert time left behind includes the delay, so b joins at 0.75 and not at 0.5.
             s.Insert(0.5f, t.Probe("a", 1.0f, 0.25f)).Join(t.Probe("b", 0.25f));
         },
         1.75f,
         0.75f,
         {{"a", 0.75f}, {"b", 0.75f}}},
        {"a nested sequence's delay is a pause at its start",
         [](TweenSequence& t, Sequence& s) {
             auto inner = Sequence::Create().Append(t.Probe("x", 0.5f)).SetDelay(0.25f);
             // The delay is part of the inner sequence's length, 0.25 + 0.5 = 0.75, and does not
             // move the outer insert time as a plain tween's delay would. So b joins at 0.5, while
             // x waits until 0.5 + 0.25 = 0.75.
             s.Append(t.Probe("a", 0.5f)).Append(inner).Join(t.Probe("b", 0.25f));
             EXPECT_FLOAT_EQ(inner.Length(), 0.75f);
         },
         1.25f,
         0.5f,
         {{"a", 0.0f}, {"x", 0.75f}, {"b", 0.5f}}},
        {"a second placement is ignored",
         [](TweenSequence& t, Sequence& s) {
             auto a = t.Probe("a", 1.0f);
             s.Append(a).Append(a).Join(a);
         },
         1.0f,
         0.0f,
         {{"a", 0.0f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        starts.clear();
        // Set before build, because the probes and the callback read the fixture's root while they
        // play.
        root = Sequence::Create();
        c.build(*this, root);
        EXPECT_FLOAT_EQ(root.Length(), c.length);
        EXPECT_FLOAT_EQ(root.InsertTime(), c.insertTime);
        // One second more than the length, so that the sequence has certainly ended.
        StepFor(c.length + 1.0f);
        EXPECT_TRUE(root.IsComplete());
        // Compares the whole map, so a part that never began or an unexpected one fails too.
        EXPECT_EQ(starts, c.starts);
    }
}

TEST_F(TweenSequence, TweenPlacedInTwoSequencesStaysInTheFirst) {
    LogCapture log;
    auto a = Probe("a", 1.0f);
    root = Sequence::Create().Append(a);
    auto other = Sequence::Create().AppendInterval(2.0f).Append(a);
    // Only the interval counts: the refused tween adds nothing to the second sequence and goes on
    // playing in the first.
    EXPECT_FLOAT_EQ(other.Length(), 2.0f);
    EXPECT_TRUE(log.Contains("already placed in a sequence"));
    StepFor(1.0f);
    EXPECT_EQ(starts.at("a"), 0.0f);
}

TEST_F(TweenSequence, AppendedTweenReadsItsStartWhenItBegins) {
    float x = 0.0f;
    // Both tweens share x, so the second one's start value shows when it was read.
    auto get = [&] { return x; };
    auto set = [&](float v) { x = v; };
    root = Sequence::Create()
               .Append(Tween::To(get, set, 1.0f, 0.5f).SetEase(Ease::Linear))
               .Append(Tween::To(get, set, 3.0f, 0.5f).SetEase(Ease::Linear));
    StepFor(0.5f);
    EXPECT_FLOAT_EQ(x, 1.0f);
    StepFor(0.25f);
    EXPECT_FLOAT_EQ(x, 2.0f); // halfway from 1 (not from 0) to 3
    StepFor(0.25f);
    EXPECT_FLOAT_EQ(x, 3.0f);
}

TEST_F(TweenSequence, LongFrameCompletesEveryPassedTweenInOrder) {
    std::vector<std::string> events;
    float x = 0.0f;
    root = Sequence::Create()
               .Append(Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.25f).OnComplete([&] {
                   events.push_back("a done");
               }))
               .AppendCallback([&] { events.push_back("callback"); })
               .Append(Tween::To([&] { return x; }, [&](float v) { x = v; }, 5.0f, 0.25f).OnComplete([&] {
                   events.push_back("b done");
               }))
               .OnComplete([&] { events.push_back("sequence done"); });
    // A single step far longer than the 0.5 s sequence. Each part still has to reach its end, and
    // the callback between them has to fire in its place.
    manager.Step(2.0f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a done", "callback", "b done", "sequence done"}));
}

TEST_F(TweenSequence, TweensNestedAtUnevenOffsetsCompleteWhenTheOuterSequenceEnds) {
    // Offsets and durations that floats cannot add and subtract back exactly (a reward claim's steps).
    int completed = 0;
    Sequence outer = Sequence::Create();
    for (int step = 0; step < 4; ++step) {
        Sequence inner = Sequence::Create();
        for (int i = 0; i < 15; ++i) {
            // Each inner sequence starts its last tween at 15 * 0.035 = 0.525 and ends at 1.785,
            // so four of them take 7.14 s. The 600 frames below cover 10 s. A tween left just
            // short of its end by rounding would be missing from the expected 4 * 15 = 60
            // completions.
            inner.Insert(static_cast<float>(i + 1) * 0.035f,
                         Tween::Value(0.0f, 1.0f, 1.26f, [](float) {}).OnComplete([&] {
                             ++completed;
                         }));
        }
        outer.Append(inner);
    }
    for (int frame = 0; frame < 600; ++frame) {
        manager.Step(1.0f / 60.0f);
    }
    EXPECT_TRUE(outer.IsComplete());
    EXPECT_EQ(completed, 60);
}

TEST_F(TweenSequence, EaseOnTheSequenceWarpsItsWholeTimeline) {
    float x = 0.0f;
    root =
        Sequence::Create()
            .Append(Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f).SetEase(Ease::Linear))
            .SetEase(Ease::InQuad);
    StepFor(0.5f);
    // InQuad turns half of the time into 0.5 * 0.5 = 0.25 of the timeline, and the linear tween
    // inside follows it.
    EXPECT_FLOAT_EQ(x, 0.25f);
    StepFor(0.5f);
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(TweenSequence, RestartingLoopsRewindAndFireCallbacksEachTime) {
    float x = 0.0f;
    int callbacks = 0;
    int steps = 0;
    root =
        Sequence::Create()
            .Append(Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++callbacks; })
            .AppendInterval(0.5f)
            .SetLoops(3)
            .OnStepComplete([&] { ++steps; });
    StepFor(1.25f); // a quarter into the second cycle: rewound to 0, then half of the tween
    EXPECT_FLOAT_EQ(x, 0.5f);
    // The callback sits at 0.5 in each 1 s cycle, so at 1.25 the second cycle has not reached it
    // yet.
    EXPECT_EQ(callbacks, 1);
    // This brings the total to 3.25 s, past the end of the third cycle. There is no rewind after
    // the last one, so x stays at 1.
    StepFor(2.0f);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(root.IsComplete());
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(TweenSequence, BackAndForthLoopsPlayEverySecondCycleBackwards) {
    float x = 0.0f;
    root =
        Sequence::Create()
            .Append(Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f).SetEase(Ease::Linear))
            .SetLoops(2, LoopType::Yoyo);
    StepFor(1.25f);
    // A quarter of the way into the backward cycle: 1 - 0.25. An even number of cycles ends back
    // at 0.
    EXPECT_FLOAT_EQ(x, 0.75f);
    StepFor(1.0f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_TRUE(root.IsComplete());
}

TEST_F(TweenSequence, StartedSequenceRefusesNewPartsWithAHint) {
    LogCapture log;
    root = Sequence::Create().AppendInterval(1.0f);
    // One step is enough for the sequence to count as started, so both additions below are ignored
    // and the length stays at 1.
    Step();
    root.Append(Probe("late", 1.0f)).AppendInterval(1.0f);
    EXPECT_FLOAT_EQ(root.Length(), 1.0f);
    EXPECT_TRUE(
        log.Contains("Sequence.Append ignored: the tween has started; set it up in the frame it is made"));
}

TEST_F(TweenSequence, KillingASequenceStopsItsParts) {
    float x = 0.0f;
    bool completed = false;
    auto inner = Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f).OnComplete([&] {
        completed = true;
    });
    root = Sequence::Create().Append(inner);
    StepFor(0.5f);
    // Taken as found, since this tween keeps the default ease; the test needs only that x no
    // longer changes.
    float stoppedAt = x;
    inner.Kill(); // a part cannot be killed on its own
    EXPECT_TRUE(inner.IsActive());
    root.Kill();
    StepFor(1.0f);
    EXPECT_FLOAT_EQ(x, stoppedAt);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0u);
}
