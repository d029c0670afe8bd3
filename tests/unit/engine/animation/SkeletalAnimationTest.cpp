/*
 * Checks how a skeleton's tracks play named animations and report when they end, with no rendering
 * and no real waiting. The fixture joins a do-nothing platform, a virtual clock and a tween
 * manager into a frame loop, and the skeleton under test takes its time from that loop. The
 * playback tests set animations and then move time on with RunFor.
 */
#include "engine/animation/SkeletalAnimation.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace cardroom::engine;
using namespace std::chrono_literals;

namespace {

struct QuietBackend final : IPlatformBackend {
    void PollEvents() override {}
    void Render() override {}
    void WaitForEvents(std::chrono::milliseconds) override {}
    void Wake() override {}
    bool QuitRequested() const override { return false; }
};

class SkeletalAnimationTest : public ::testing::Test {
protected:
    QuietBackend backend;
    MainThreadDispatcher dispatcher;
    VirtualClock clock;
    TweenManager tweens;
    // Members are built in declaration order, so the loop can refer to the four above it, and the
    // skeleton, declared last, is destroyed before the loop it points to.
    FrameLoop loop{backend, dispatcher, clock, {}, &tweens};
    SkeletalAnimation chest{SkeletonData{{{"open", 0.5f}, {"idle", 1.0f}, {"close", 0.25f}}}, &loop};
};

} // namespace

TEST_F(SkeletalAnimationTest, ReadsTheLengthOfANamedAnimation) {
    EXPECT_FLOAT_EQ(chest.GetDuration("open"), 0.5f);
    EXPECT_THROW(chest.GetDuration(""), std::invalid_argument);
}

TEST_F(SkeletalAnimationTest, AnimationCompletesAfterItsLengthOnTheFrameClock) {
    std::vector<std::string> events;
    auto subscription = chest.OnAnimationComplete().Subscribe([&](const SkeletalAnimation::Completion& c) {
        events.push_back(std::to_string(c.track) + c.animation);
    });
    chest.SetAnimation(0, "open", false, [&] {
        events.push_back("callback");
        chest.SetAnimation(0, "idle", true);
    });
    loop.RunFor(0.45s);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(chest.CurrentAnimation(0), "open");
    loop.RunFor(0.1s);
    // The callback runs before subscribers are told. It has already put idle on the track, yet the
    // event still names open.
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "0open"}));
    EXPECT_EQ(chest.CurrentAnimation(0), "idle");
    // The one-second idle fits twice into this time, so two loop ends join the two earlier events.
    loop.RunFor(2.05s);
    EXPECT_EQ(events.size(), 4u); // the looping idle completes at the end of each loop
    EXPECT_TRUE(chest.IsPlaying(0));
}

TEST_F(SkeletalAnimationTest, SettingATrackReplacesItsAnimationAndTracksAreIndependent) {
    int completions = 0;
    auto subscription = chest.OnAnimationComplete().Subscribe([&](const auto&) { ++completions; });
    chest.SetAnimation(0, "idle", false);
    loop.RunFor(0.5s);
    chest.SetAnimation(0, "close", false);
    chest.SetAnimation(1, "open", false);
    EXPECT_FLOAT_EQ(chest.TrackTime(0), 0.0f);
    loop.RunFor(1s);
    // The idle cut off at 0.5 s reports nothing; close ends after 0.25 s and open after 0.5 s,
    // which makes two.
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(chest.IsPlaying(0));
    EXPECT_TRUE(loop.IsIdle()); // a finished skeleton lets the loop sleep
}
