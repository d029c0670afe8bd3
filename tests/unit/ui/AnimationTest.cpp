/*
 * Drives the UI's animation entries by hand and checks where they stand at chosen moments. A test
 * builds nodes in the fixture's `world`, asks an entry or view for its animation, then advances
 * the shared `tweens` by exact amounts of time and reads back position, scale, alpha, text or
 * callback counts. Tweens begin to play once made, so their handles are often dropped, and nothing
 * moves between two steps. Waiting for a value is the exception: it hangs on the loop's timers and
 * is advanced by whole frames instead.
 */
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/tween/Sequence.h"
#include "ui/animation/AnchoredPositionEntry.h"
#include "ui/animation/CanvasGroupContainer.h"
#include "ui/animation/CanvasGroupFadeEntry.h"
#include "ui/animation/IntTextEntry.h"
#include "ui/animation/ScaleWIthPunchEntry.h"
#include "ui/animation/ScrollRectVerticalNormalizedPosEntry.h"
#include "ui/animation/SizeDeltaEntry.h"
#include "ui/animation/SkeletalAnimationEntry.h"
#include "ui/animation/SmoothValueChange.h"
#include "ui/animation/WaitForValue.h"

#include "TestViews.h"

using namespace ui_test;

namespace {

class Animation : public UiFixture {
protected:
    // Steps the tweens alone, in small steps, for `seconds`.
    void StepTweens(float seconds, float step = 0.005f) {
        for (float t = 0.0f; t < seconds - step / 2; t += step) {
            tweens.Step(step);
        }
    }

    engine::RectTransform& Rect(const std::string& name) {
        return engine::RectTransform::Of(world.CreateNode(name));
    }

    // A pop-up view in code: off-screen at (0, -1200), punch (0, 40) in 0.25 s, final (0, 0) in 0.25 s,
    // hide in 0.25 s.
    PopupView& MakePopup() {
        engine::Node& node = world.CreateNode("Popup");
        auto& view = node.AddComponent<PopupView>();
        view.SetViewType(ui::ViewType::Popup);
        auto& animator = node.AddComponent<ui::BasePopupAnimator>();
        ui::AnchoredPositionWIthPunchEntry show;
        show._punchPosition = {0.0f, 40.0f};
        show._finalPosition = {0.0f, 0.0f};
        show._toFinalDuration = 0.25f;
        // The hide target is also the place where the pop-up waits: nothing here sets a position,
        // yet the view is expected at (0, -1200) before it is first opened.
        ui::AnchoredPositionEntry hide;
        hide._toPosition = {0.0f, -1200.0f};
        hide._duration = 0.25f;
        animator.SetEntries(show, hide);
        view.Create();
        animator.Create();
        return view;
    }
};

// When each named target first moved, measured in steps of 5 ms.
struct StaggerCase {
    const char* name;
    std::function<engine::Sequence(std::map<std::string, engine::RectTransform*>&)> build;
    // In seconds from the start of the sequence. The keys are also the list of targets: one rect
    // is created for each, so `build` may look up only names that stand here; another name would
    // give it a null pointer.
    std::map<std::string, float> starts;
};

} // namespace

TEST_F(Animation, PopupWaitsOffScreenSlidesInWithOvershootAndOut) {
    PopupView& view = MakePopup();
    EXPECT_EQ(view.Transform().AnchoredPosition(), glm::vec2(0.0f, -1200.0f));

    int opened = 0;
    view.Open([&] { ++opened; });
    EXPECT_TRUE(view.RootNode().ActiveSelf());
    // The show has two legs of 0.25 s each. After the first the pop-up stands at the punch
    // position, 40 above its goal, and the callback must still wait for the second.
    tweens.Step(0.25f);
    EXPECT_NEAR(view.Transform().AnchoredPosition().y, 40.0f, 1e-3);
    EXPECT_EQ(opened, 0);
    tweens.Step(0.25f);
    EXPECT_NEAR(view.Transform().AnchoredPosition().y, 0.0f, 1e-3);
    EXPECT_EQ(opened, 1);

    // Shown again half-way, then closed: the show starts from where the pop-up stands, and the hide always
    // ends off-screen; the show cut short calls back as the hide starts.
    view.Open([&] { ++opened; });
    // Half of the first leg, which now runs from 0 up to 40, so the height must lie strictly
    // between the two.
    tweens.Step(0.125f);
    const float midway = view.Transform().AnchoredPosition().y;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 40.0f);
    bool closed = false;
    view.Close([&] { closed = true; });
    EXPECT_EQ(opened, 2);
    tweens.Step(0.125f);
    EXPECT_LT(view.Transform().AnchoredPosition().y, midway);
    tweens.Step(0.125f);
    EXPECT_EQ(view.Transform().AnchoredPosition(), glm::vec2(0.0f, -1200.0f));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(view.RootNode().ActiveSelf());
    // Still 2: the callback of the show cut short ran once, at the close, and must not run again
    // when the hide ends.
    EXPECT_EQ(opened, 2);

    // Opened again while it slides out: the hide's callback runs, and the pop-up stays shown.
    int hidden = 0;
    view.Close([&] { ++hidden; });
    view.Open([&] { ++opened; });
    view.Open({});
    tweens.Step(0.125f);
    view.Open([&] { ++opened; });
    // The close and the first open have both been cut short and have called back, taking `opened`
    // from 2 to 3. The second open had an empty callback and adds nothing; the last one is still
    // running.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(opened, 3);
    // 0.5 s covers both legs of the last show, so its callback brings the count to 4.
    tweens.Step(0.5f);
    EXPECT_TRUE(view.RootNode().ActiveSelf());
    EXPECT_EQ(opened, 4);
}

// Builds four sequences and measures when each target first moves. Joined tweens add up their
// delays, because each joins at the start of the one before, while sequences inserted at 0 keep
// only their own delay.
TEST_F(Animation, StaggeredEntriesStartAtTheirAddedUpDelays) {
    constexpr float d = 0.05f;
    constexpr float storeDelay = 0.05555f;
    auto move = [](engine::RectTransform* rect, float delay = 0.0f) {
        ui::AnchoredPositionEntry entry;
        entry._rectTransform = rect;
        entry._toPosition = {0.0f, 100.0f};
        return entry.GetTween().SetDelay(delay);
    };
    auto circle = [](engine::RectTransform* rect) {
        ui::SizeDeltaEntry entry;
        entry._rectTransform = rect;
        entry._sizeDelta = {300.0f, 300.0f};
        entry._duration = 0.2f;
        return entry.GetTween();
    };
    // For the first case: the circle takes 0.2 s, so b0 starts at 0.2, b1 at 0.2 + 0.05 = 0.25, b2
    // at 0.25 + 0.1 = 0.35, b3 at 0.35 + 0.15 = 0.5 and b4 at 0.5 + 0.2 = 0.7.
    const StaggerCase cases[] = {
        {"options menu shows: circle, then each button after the previous one's start by its own delay",
         [&](auto& t) {
             auto sequence = engine::Sequence::Create();
             sequence.Append(circle(t["circle"]));
             for (int i = 0; i < 5; ++i) {
                 auto tween = move(t["b" + std::to_string(i)], d * static_cast<float>(i));
                 // Only the first button is appended, which puts it after the circle; joined, it
                 // would start together with the circle at 0.
                 i == 0 ? sequence.Append(tween) : sequence.Join(tween);
             }
             return sequence;
         },
         {{"circle", 0.0f}, {"b0", 0.2f}, {"b1", 0.25f}, {"b2", 0.35f}, {"b3", 0.5f}, {"b4", 0.7f}}},
        {"options menu hides: last button first, the circle with the first button",
         [&](auto& t) {
             auto sequence = engine::Sequence::Create();
             for (int k = 0; k < 5; ++k) {
                 sequence.Join(move(t["b" + std::to_string(4 - k)], d * static_cast<float>(k)));
             }
             // Joined without a delay of its own, the circle takes the start of the tween added
             // last, b0 at 0.5.
             sequence.Join(circle(t["circle"]));
             return sequence;
         },
         {{"b4", 0.0f}, {"b3", 0.05f}, {"b2", 0.15f}, {"b1", 0.3f}, {"b0", 0.5f}, {"circle", 0.5f}}},
        {"store items show: each item's own sequence paused by its index",
         [&](auto& t) {
             auto sequence = engine::Sequence::Create();
             for (int i = 0; i < 5; ++i) {
                 auto item = engine::Sequence::Create();
                 item.Append(move(t["i" + std::to_string(i)]));
                 item.SetDelay(storeDelay * static_cast<float>(i));
                 // Inserted at a fixed time, an item does not depend on the one before: i4 starts
                 // at 4 * 0.05555 = 0.2222, where the joined items of the next case reach 0.5555.
                 sequence.Insert(0.0f, item);
             }
             return sequence;
         },
         {{"i0", 0.0f}, {"i1", 0.05555f}, {"i2", 0.1111f}, {"i3", 0.16665f}, {"i4", 0.2222f}}},
        {"store items hide: last item first, delays added up",
         [&](auto& t) {
             auto sequence = engine::Sequence::Create();
             for (int k = 0; k < 5; ++k) {
                 sequence.Join(move(t["i" + std::to_string(4 - k)], storeDelay * static_cast<float>(k)));
             }
             return sequence;
         },
         {{"i4", 0.0f}, {"i3", 0.05555f}, {"i2", 0.16665f}, {"i1", 0.3333f}, {"i0", 0.5555f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, engine::RectTransform*> targets;
        for (const auto& [name, start] : c.starts) {
            // Names such as "b0" occur in more than one case, so each case gets new nodes that
            // still have their initial position and size.
            targets[name] = &Rect(name);
        }
        c.build(targets);
        std::map<std::string, float> seen;
        constexpr float step = 0.005f;
        // `t` is the time after the step, so a target that starts at 0 is first seen at 0.005. A
        // start is thus noticed up to one step late, which the tolerance below allows, with 1%
        // more for rounding.
        for (float t = step; t < 1.5f; t += step) {
            tweens.Step(step);
            for (const auto& [name, rect] : targets) {
                // One test serves both kinds of tween: `move` changes the position and `circle`
                // the size. It relies on a new rect standing at (0, 0) with a size delta of (100,
                // 100).
                const bool moved =
                    rect->AnchoredPosition() != glm::vec2(0.0f) || rect->SizeDelta() != glm::vec2(100.0f);
                if (moved && !seen.contains(name)) {
                    seen[name] = t;
                }
            }
        }
        for (const auto& [name, start] : c.starts) {
            // Must come before `seen[name]`, which would insert 0 for a missing name and let a
            // target that never moved pass for one starting at 0.
            ASSERT_TRUE(seen.contains(name)) << name << " never moved";
            EXPECT_NEAR(seen[name], start, step * 1.01f) << name;
        }
    }
}

TEST_F(Animation, PunchScaleOvershootsThenSettles) {
    engine::Node& node = world.CreateNode("Badge");
    ui::ScaleWIthPunchEntry entry;
    entry._transform = &node;
    // The entry keeps its default timing: x reaches 1.1 at 0.25 s and is back at 1 by 0.45 s,
    // while z is not scaled.
    entry.GetSequence();
    tweens.Step(0.25f);
    EXPECT_NEAR(node.LocalScale().x, 1.1f, 1e-4);
    EXPECT_NEAR(node.LocalScale().z, 1.0f, 1e-4);
    tweens.Step(0.2f);
    EXPECT_NEAR(node.LocalScale().x, 1.0f, 1e-4);
}

TEST_F(Animation, IntTextCountsFromTheNumberItShows) {
    engine::Node& node = world.CreateNode("Gold");
    auto& text = node.AddComponent<engine::Text>();
    ui::IntTextEntry entry;
    entry._text = &text;
    entry.SetText("10");
    // The start is not passed in but taken from the shown "10". Four units in one second make one
    // per step of 0.25 s.
    entry.TweenTo(14, 1.0f, engine::Ease::Linear);
    std::vector<std::string> written;
    for (int i = 0; i < 4; ++i) {
        tweens.Step(0.25f);
        written.push_back(text.GetText());
    }
    EXPECT_EQ(written, (std::vector<std::string>{"11", "12", "13", "14"}));

    entry._format = "x{0} ({0})";
    entry.SetValue(7);
    EXPECT_EQ(text.GetText(), "x7 (7)");
    EXPECT_THROW(entry.GetCurrentValue(), std::invalid_argument) << "a formatted text is not a plain integer";
}

TEST_F(Animation, SmoothCountShowsEveryStepAndCallsBackAfterItsDuration) {
    engine::ReactiveProperty<int> gold(100);
    std::vector<int> seen;
    // Subscribing delivers the current value at once, hence the leading 100 in `seen`.
    auto subscription = gold.Subscribe([&](int value) { seen.push_back(value); });
    bool done = false;
    ui::SmoothValueChange::Increment(
        gold, 30, 1.0f, [&] { done = true; }, engine::Ease::Linear);
    for (int i = 0; i < 4; ++i) {
        tweens.Step(0.25f);
    }
    EXPECT_TRUE(done);
    // The steps fall on 107.5, 115, 122.5 and 130. Halves go up, to 108 and 123; rounding to even
    // would give 122 for the third.
    EXPECT_EQ(seen, (std::vector<int>{100, 108, 115, 123, 130}));

    // Nothing to count still waits the whole duration.
    done = false;
    ui::SmoothValueChange::Increment(gold, 0, 0.5f, [&] { done = true; });
    tweens.Step(0.25f);
    EXPECT_FALSE(done);
    tweens.Step(0.25f);
    EXPECT_TRUE(done);
    EXPECT_EQ(gold.Value(), 130);
}

TEST_F(Animation, WaitForValueCallsBackOnAFrameNeverWithinTheCall) {
    int calls = 0;
    // The condition holds already, but the callback may run only on the next frame, so a caller
    // can finish its own work first. It runs once, though the condition stays true on later
    // frames.
    auto wait = ui::WaitForValue::WaitForValueToBeTrue(loop.Timers(), [] { return true; }, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    RunFrames(2);
    EXPECT_EQ(calls, 1);

    bool ready = false;
    auto cancelled =
        ui::WaitForValue::WaitForValueToBeTrue(loop.Timers(), [&] { return ready; }, [&] { ++calls; });
    RunFrames(2);
    // Disposed of before the condition turns true, the wait must never call back, so the count
    // stays at 1.
    cancelled.Dispose();
    ready = true;
    RunFrames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(Animation, ScrollToTheTopTakesTimeInProportionToTheDistance) {
    engine::Node& canvasNode = world.CreateNode("Canvas");
    canvasNode.AddComponent<engine::Canvas>();
    engine::Node& scrollNode = canvasNode.CreateChild("Scroll");
    engine::RectTransform::Of(scrollNode).SetSizeDelta({400.0f, 200.0f});
    auto& scroll = scrollNode.AddComponent<engine::ScrollRect>();
    engine::Node& content = scrollNode.CreateChild("Content");
    // Content 1000 high in a view 200 high leaves 800 to scroll, so the normalized positions below
    // stand for a real distance.
    engine::RectTransform::Of(content).SetSizeDelta({400.0f, 1000.0f});
    scroll.SetContent(&engine::RectTransform::Of(content));
    world.UpdateLayout();

    ui::ScrollRectVerticalNormalizedPosEntry entry;
    entry._scrollRect = &scroll;
    scroll.SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(entry.GetDurationForPosition(1.0f), 0.0f, 1e-4);
    scroll.SetVerticalNormalizedPosition(0.0f);
    // From the bottom, 0, to the top, 1, is the whole way and takes the full 0.5 s; from the top
    // itself it took none.
    EXPECT_NEAR(entry.GetDurationForPosition(1.0f), 0.5f, 1e-4);
    auto tween = entry.GoToPosition(1.0f);
    EXPECT_NEAR(tween.Duration(), 0.5f, 1e-4);
    tweens.Step(0.5f);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-3);
}

TEST_F(Animation, FadesKillTheGroupsRunningFade) {
    engine::Node& node = world.CreateNode("Buttons");
    auto& group = node.AddComponent<engine::CanvasGroup>();
    auto& container = node.AddComponent<ui::CanvasGroupContainer>();
    container.Create();
    EXPECT_THROW(container.Show(0.25f), std::logic_error) << "no tweens given: the fade says so";
    // Hands over the tweens the fades run on; until then a fade throws.
    container.Construct(tweens);
    int shown = 0;
    int hidden = 0;
    container.OnShown().AddListener([&] { ++shown; });
    container.OnHidden().AddListener([&] { ++hidden; });

    container.Hide(0.25f);
    tweens.Step(0.125f);
    // Takes over while the hide is half-way. Only the fade that reaches its end raises its event,
    // so `shown` becomes 1 and `hidden` stays 0.
    container.Show(0.25f);
    tweens.Step(0.25f);
    EXPECT_EQ(hidden, 0) << "the interrupted hide raises nothing";
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    EXPECT_TRUE(group.Interactable());
    EXPECT_TRUE(group.BlocksRaycasts());

    container.Hide(0.25f);
    tweens.Step(0.25f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(group.Interactable());
    EXPECT_FALSE(group.BlocksRaycasts());

    ui::CanvasGroupFadeEntry fade;
    fade._canvasGroup = &group;
    fade.GetShowTween(tweens);
    tweens.Step(0.1f);
    // Starts while the show on the same group is still running. Were that show not killed, both
    // would go on writing the alpha.
    fade.GetHideTween(tweens);
    tweens.Step(0.2f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
}

TEST_F(Animation, SkeletalEntryPlaysItsNamedAnimation) {
    // Two animations of different length, so a duration of 1.5 s proves that the entry looks its
    // animation up by name.
    engine::SkeletalAnimation skeleton(engine::SkeletonData{{{"play", 1.5f}, {"static", 0.0f}}});
    ui::SkeletalAnimationEntry entry{&skeleton, "play"};
    EXPECT_FLOAT_EQ(entry.GetDuration(), 1.5f);
    entry.Play(0, false);
    EXPECT_EQ(skeleton.CurrentAnimation(0), std::optional<std::string>("play"));
}
