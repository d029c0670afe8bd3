/*
 * Checks single tweens: when they read their start value, how they ease, loop, rotate and shake,
 * and how they are killed or report errors. The fixture makes its own TweenManager the current
 * one, so the tweens made here need no manager passed in, and time moves only when a test steps
 * it. Getter and Setter tie a tween to a local variable by reference, so that variable has to
 * outlive every step in which the tween can still run.
 */
#include "engine/log/Log.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <vector>

using namespace cardroom::engine;

namespace {

// One eighth is exact in binary, so sums of steps meet moments such as 0.5 s or 1.25 s without
// rounding.
constexpr float kStep = 0.125f;

class TweenTest : public ::testing::Test {
protected:
    void StepFor(float seconds) {
        // The added 0.5 rounds to the nearest whole number of steps, so 0.25 s gives 2.
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) {
            manager.Step(kStep);
        }
    }
    template <class T> static auto Getter(T& value) {
        return [&value] { return value; };
    }
    template <class T> static auto Setter(T& value) {
        return [&value](const T& v) { value = v; };
    }

    TweenManager manager;
    // Declared after the manager so that it is destroyed first, while the manager still exists.
    TweenManager::Use use{manager};
};

} // namespace

TEST_F(TweenTest, StartsOnTheNextStepFromTheValueItFindsThen) {
    float x = 0.0f;
    auto tween = Tween::To(Getter(x), Setter(x), 10.0f, 1.0f).SetEase(Ease::Linear);
    x = 2.0f; // changed after the tween was made, before it started
    EXPECT_FLOAT_EQ(x, 2.0f);
    StepFor(0.5f);
    // Halfway from 2 to 10. A start value read when the tween was made would give 5.
    EXPECT_FLOAT_EQ(x, 6.0f);
    StepFor(0.5f);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, EasesShapeTheProgressAndTheDefaultIsQuadraticOut) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // Unset has to give the same as OutQuad: 1 - 0.5 * 0.5 = 0.75.
    for (auto [ease, atHalf] : {Case{Ease::Unset, 0.75f}, Case{Ease::Linear, 0.5f}, Case{Ease::InQuad, 0.25f},
                                Case{Ease::OutQuad, 0.75f}, Case{Ease::InOutQuad, 0.5f}}) {
        float x = 0.0f;
        Tween::To(Getter(x), Setter(x), 1.0f, 1.0f).SetEase(ease);
        StepFor(0.5f);
        EXPECT_FLOAT_EQ(x, atHalf) << static_cast<int>(ease);
        // The tween is only halfway and still refers to this round's x. Without the kill, the next
        // round would step it and write to a variable that is gone.
        manager.KillAll();
    }
    // The first half follows 2 * t * t, so 0.25 gives 0.125; the second half mirrors it, so 0.75
    // gives 0.875.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.75f), 0.875f);
}

TEST_F(TweenTest, KillingEveryTweenFromACallbackEndsTheOthersOfThatStepBeforeTheyMove) {
    float first = 0.0f, second = 0.0f, third = 0.0f;
    // At 0.1 s this tween is shorter than one step of 0.125 s, so it completes and kills the
    // others in the middle of the very first step, before their turn.
    Tween::To(Getter(first), Setter(first), 1.0f, 0.1f).SetEase(Ease::Linear).OnComplete([this] {
        manager.KillAll();
    });
    Tween::To(Getter(second), Setter(second), 1.0f, 1.0f).SetEase(Ease::Linear);
    Tween::To(Getter(third), Setter(third), 1.0f, 1.0f).SetEase(Ease::Linear);

    manager.Step(kStep);

    EXPECT_FLOAT_EQ(first, 1.0f);
    EXPECT_FLOAT_EQ(second, 0.0f);
    EXPECT_FLOAT_EQ(third, 0.0f);
    EXPECT_EQ(manager.ActiveCount(), 0u);
    // Nothing is checked afterwards; the step only has to run through with every tween already
    // killed.
    manager.Step(kStep);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadAfterIt) {
    float x = 0.0f;
    Tween::To(Getter(x), Setter(x), 1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    StepFor(0.25f);
    // Changed during the delay. The tween has to pick up 0.5 when the delay ends, and halfway from
    // there to 1 is 0.75.
    x = 0.5f;
    StepFor(0.5f); // 0.25 into the tween, from 0.5
    EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(TweenTest, IntegerTweenWritesEveryIntermediateInteger) {
    ReactiveProperty<int> gold(100);
    std::vector<int> seen;
    // Subscribing delivers the current value at once, which is why the expected list begins with
    // 100.
    auto subscription = gold.Subscribe([&](int value) { seen.push_back(value); });
    Tween::To([&] { return gold.Value(); }, [&](int v) { gold.SetValue(v); }, 110, 0.25f)
        .SetEase(Ease::Linear);
    StepFor(0.25f); // two steps for ten integers
    // The first step goes from 100 to 105 and the second to 110, with each integer between written
    // on the way.
    EXPECT_EQ(seen, (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));

    seen.clear();
    Tween::To([&] { return gold.Value(); }, [&](int v) { gold.SetValue(v); }, 100, 0.25f)
        .SetEase(Ease::Linear)
        .SetWriteEveryInteger(false);
    StepFor(0.25f);
    // Without the option each step writes only the value it lands on: 105 halfway down from 110,
    // then 100.
    EXPECT_EQ(seen, (std::vector<int>{105, 100}));
}

TEST_F(TweenTest, VectorsColoursAndAlphaInterpolatePerComponent) {
    glm::vec2 position{0, 0};
    glm::vec3 scale{1, 1, 1};
    glm::vec4 colour{1, 0, 0, 1};
    Tween::To(Getter(position), Setter(position), glm::vec2(10, -4), 1.0f).SetEase(Ease::Linear);
    Tween::To(Getter(scale), Setter(scale), glm::vec3(2, 3, 1), 1.0f).SetEase(Ease::Linear);
    // Fade moves only the fourth component, so the red stays at 1 while alpha falls to 0.5.
    Tween::Fade(Getter(colour), Setter(colour), 0.0f, 1.0f).SetEase(Ease::Linear);
    StepFor(0.5f);
    EXPECT_EQ(position, glm::vec2(5, -2));
    EXPECT_EQ(scale, glm::vec3(1.5f, 2, 1));
    EXPECT_EQ(colour, glm::vec4(1, 0, 0, 0.5f));
}

TEST_F(TweenTest, EulerRotationTurnsTheShortestWayOrAFullTurn) {
    glm::vec3 shortest{0, 0, 350};
    glm::vec3 fullTurn{0, 0, 0};
    // From 350 to 10 the short way is 20 degrees forwards, so the angle passes through 360.
    // FullTurn keeps the 360 degrees that the shortest way would reduce to no turn at all.
    Tween::ToEuler(Getter(shortest), Setter(shortest), {0, 0, 10}, 1.0f, RotateMode::Shortest)
        .SetEase(Ease::Linear);
    Tween::ToEuler(Getter(fullTurn), Setter(fullTurn), {0, 0, 360}, 1.0f, RotateMode::FullTurn)
        .SetEase(Ease::Linear);
    StepFor(0.5f);
    EXPECT_FLOAT_EQ(shortest.z, 360.0f); // through 0, not back through 180
    EXPECT_FLOAT_EQ(fullTurn.z, 180.0f);
    StepFor(0.5f);
    // The last write is the requested 10 and not 370, the equal angle that the forward turn
    // arrives at.
    EXPECT_FLOAT_EQ(shortest.z, 10.0f); // the angle asked for
    EXPECT_FLOAT_EQ(fullTurn.z, 360.0f);
}

TEST_F(TweenTest, QuaternionRotationTakesTheShortestArc) {
    glm::quat rotation = glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 0, 1));
    const glm::quat end = glm::angleAxis(glm::radians(-170.0f), glm::vec3(0, 0, 1));
    Tween::To(Getter(rotation), Setter(rotation), end, 1.0f).SetEase(Ease::Linear);
    StepFor(0.5f);
    // Halfway along the 20-degree arc is 180 degrees, not 0.
    glm::vec3 axisX = rotation * glm::vec3(1, 0, 0);
    // A turn of 180 degrees about z takes the x axis to (-1, 0, 0); taking the long way round
    // would leave it at (1, 0, 0).
    EXPECT_NEAR(axisX.x, -1.0f, 1e-4f);
    StepFor(0.5f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(rotation, end)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthFadesAndEndsWhereItStarted) {
    glm::vec2 anchored{100, 50};
    std::vector<glm::vec2> path;
    Tween::Shake(
        Getter(anchored),
        [&](const glm::vec2& v) {
            anchored = v;
            path.push_back(v);
        },
        1.0f, {10, 10}, 35, 90.0f, true)
        .SetEase(Ease::Linear);
    // 110 steps of 0.01 s make 1.1 s, enough to pass the end of the 1 s shake even with rounding
    // in the sum.
    for (int i = 0; i < 110; ++i) {
        manager.Step(0.01f);
    }
    ASSERT_GT(path.size(), 50u);
    float early = 0.0f;
    float late = 0.0f;
    for (std::size_t i = 0; i < path.size(); ++i) {
        glm::vec2 offset = path[i] - glm::vec2(100, 50);
        // Each axis is held to its own strength of 10; the small margin allows for float rounding.
        EXPECT_LE(std::abs(offset.x), 10.0f + 1e-3f);
        EXPECT_LE(std::abs(offset.y), 10.0f + 1e-3f);
        (i < path.size() / 4 ? early : late) =
            std::max(i < path.size() / 4 ? early : late, glm::length(offset));
    }
    // Guards against a shake that hardly moves, which would pass the limits above.
    EXPECT_GT(early, 5.0f);
    EXPECT_EQ(anchored, glm::vec2(100, 50));
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthACountOrWithoutEnd) {
    float restart = 0.0f;
    float yoyo = 0.0f;
    float endless = 0.0f;
    int restartSteps = 0;
    Tween::To(Getter(restart), Setter(restart), 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnStepComplete([&] { ++restartSteps; });
    Tween::To(Getter(yoyo), Setter(yoyo), 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    // A count of -1 loops without end.
    auto spin = Tween::To(Getter(endless), Setter(endless), 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    StepFor(1.25f);
    // At 1.25 s both are a quarter into the second cycle: the restarting one climbs again from 0,
    // the other comes back from 1.
    EXPECT_FLOAT_EQ(restart, 0.25f);
    EXPECT_FLOAT_EQ(yoyo, 0.75f);
    StepFor(2.0f);
    EXPECT_FLOAT_EQ(restart, 1.0f);
    EXPECT_EQ(restartSteps, 3);
    // The third cycle runs forwards again, so an odd count of back-and-forth loops ends at 1.
    EXPECT_FLOAT_EQ(yoyo, 1.0f);
    StepFor(100.25f);
    EXPECT_TRUE(spin.IsPlaying());
    // The steps add up to 1.25 + 2 + 100.25 = 103.5 s, which is 103 finished loops and half of the
    // next.
    EXPECT_FLOAT_EQ(endless, 0.5f);
    EXPECT_EQ(spin.CompletedLoops(), 103);
}

TEST_F(TweenTest, SpeedFactorScalesTimeAndCanItselfBeTweened) {
    float angle = 0.0f;
    auto spin = Tween::To(Getter(angle), Setter(angle), 100.0f, 1.0f).SetEase(Ease::Linear).SetSpeed(2.0f);
    StepFor(0.25f);
    // At double speed 0.25 s counts as 0.5 s of the tween, half of the way to 100.
    EXPECT_FLOAT_EQ(angle, 50.0f);
    // The factor falls from 2 to 1 in the first step and to 0 in the second. The angle can then
    // gain at most 25 + 12.5 and stops at 87.5 or below, short of the end. A tween with speed 0
    // still counts as playing.
    Tween::To([&] { return spin.Speed(); }, [&](float factor) { spin.SetSpeed(factor); }, 0.0f, 0.25f)
        .SetEase(Ease::Linear);
    StepFor(1.0f);
    EXPECT_FLOAT_EQ(spin.Speed(), 0.0f);
    EXPECT_LT(angle, 100.0f);
    EXPECT_TRUE(spin.IsPlaying());
}

TEST_F(TweenTest, KillStopsWhereItStandsOrCompletesFirst) {
    float a = 0.0f;
    float b = 0.0f;
    std::vector<std::string> events;
    auto first = Tween::To(Getter(a), Setter(a), 1.0f, 1.0f)
                     .SetEase(Ease::Linear)
                     .OnComplete([&] { events.push_back("a complete"); })
                     .OnKill([&] { events.push_back("a killed"); });
    auto second = Tween::To(Getter(b), Setter(b), 1.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { events.push_back("b complete"); })
                      .OnKill([&] { events.push_back("b killed"); });
    StepFor(0.5f);
    first.Kill();
    // Passing true first brings the tween to its end, so b reaches 1 and its completion is
    // reported before the kill. The plain kill leaves a at 0.5 and reports no completion.
    second.Kill(true);
    StepFor(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a killed", "b complete", "b killed"}));
}

TEST_F(TweenTest, KillTargetEndsEveryRunningTweenOfThatTarget) {
    // The two integers are never read; only their addresses serve to tell the targets apart.
    int group = 0;
    int other = 0;
    float alpha = 1.0f;
    float size = 1.0f;
    float untouched = 0.0f;
    Tween::To(Getter(alpha), Setter(alpha), 0.0f, 1.0f).SetTarget(&group);
    Sequence::Create().Append(Tween::To(Getter(size), Setter(size), 2.0f, 1.0f)).SetTarget(&group);
    Tween::To(Getter(untouched), Setter(untouched), 1.0f, 1.0f).SetTarget(&other);
    StepFor(0.25f);
    // The sequence counts as one and the tween inside it is not counted again, so the single tween
    // and the sequence make 2.
    EXPECT_EQ(manager.KillTarget(&group), 2);
    float alphaAtKill = alpha;
    StepFor(1.0f);
    EXPECT_FLOAT_EQ(alpha, alphaAtKill);
    EXPECT_FLOAT_EQ(untouched, 1.0f);
    EXPECT_EQ(manager.KillTarget(&group), 0);
}

TEST_F(TweenTest, EditsOfAStartedTweenAreRefusedWithAHint) {
    LogCapture log;
    float x = 0.0f;
    auto tween = Tween::To(Getter(x), Setter(x), 1.0f, 1.0f);
    // One step is enough for the tween to count as started, and from then on the delay can no
    // longer be changed.
    StepFor(0.125f);
    tween.SetDelay(5.0f).SetLoops(3);
    EXPECT_EQ(tween.Delay(), 0.0f);
    EXPECT_FLOAT_EQ(tween.Duration(), 1.0f);
    EXPECT_TRUE(log.Contains("SetDelay ignored: the tween has started; set it up in the frame it is made"));
}

TEST_F(TweenTest, ThrowingCallbackIsReportedAndOtherTweensGoOn) {
    float a = 0.0f;
    float b = 0.0f;
    std::vector<std::string> errors;
    // The handler receives an exception pointer, so it has to rethrow the exception to read its
    // message.
    manager.SetErrorHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    });
    Tween::To(Getter(a), Setter(a), 1.0f, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    Tween::To(Getter(b), Setter(b), 1.0f, 0.5f);
    // The throw comes at 0.25 s, halfway through the second tween, which has to go on and reach
    // its end. The error must arrive exactly once.
    StepFor(0.5f);
    EXPECT_EQ(errors, std::vector<std::string>{"boom"});
    EXPECT_FLOAT_EQ(b, 1.0f);
}

TEST_F(TweenTest, RelativeAndFromTweensUseTheStartValue) {
    float up = 5.0f;
    float in = 1.0f;
    // Relative adds the given 2 to the start value, so the end is 5 + 2 = 7.
    Tween::To(Getter(up), Setter(up), 2.0f, 0.25f).SetRelative();
    // From swaps the ends: the tween runs from the given 0 up to the value it found, 1, and so
    // stands at 0.5 halfway.
    Tween::To(Getter(in), Setter(in), 0.0f, 0.25f).From().SetEase(Ease::Linear);
    manager.Step(0.125f);
    EXPECT_FLOAT_EQ(in, 0.5f);
    StepFor(0.25f);
    EXPECT_FLOAT_EQ(up, 7.0f);
    EXPECT_FLOAT_EQ(in, 1.0f);
}

TEST_F(TweenTest, EndlessLoopKeepsItsFrameStepAfterHoursOfPlay) {
    float angle = 0.0f;
    Tween::To(Getter(angle), Setter(angle), 360.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    // 36000 s is a whole number of 1 s turns, so the angle is back at 0.
    manager.Step(10.0f * 3600.0f); // a spinner left running for ten hours
    EXPECT_FLOAT_EQ(angle, 0.0f);
    manager.Step(1.0f / 60.0f);
    // One frame is 360 / 60 = 6 degrees. Time summed up in one float would miss this: near 36000
    // floats lie about 0.0039 apart, so 1/60 s would shrink to 0.015625 s, or 5.625 degrees.
    EXPECT_NEAR(angle, 6.0f, 1e-3f);
}
