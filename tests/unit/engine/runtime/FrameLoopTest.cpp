/*
 * Drives the frame loop through its phases, timers, idle sleeping and quitting, and checks what
 * ran, in which frame and in what order. Most tests use a fixture with a virtual clock, so time
 * moves only as frames are run and the results are exact. The FrameLoopRealClock tests use real
 * time and threads to show when the loop sleeps and what wakes it. Handles returned by the loop
 * and its timers are held by the tests, since ending one cancels its callback.
 */
#include "engine/runtime/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace cardroom::engine;
using namespace std::chrono_literals;

namespace {

// Backend without a window. It notes polls and draws in a log shared with the test's callbacks, so
// that their relative order can be compared, and it lets a test act at the moment events are
// polled.
class RecordingBackend final : public IPlatformBackend {
public:
    void PollEvents() override {
        if (onPoll) {
            onPoll();
        }
        if (log) {
            log->push_back("events");
        }
    }
    void Render() override {
        ++renders;
        if (log) {
            log->push_back("render");
        }
    }
    // Records the timeout and returns at once. A loop that wants to sleep therefore comes straight
    // back and asks again, so with a real clock only the first entry tells how long it meant to
    // wait.
    void WaitForEvents(std::chrono::milliseconds timeout) override { waits.push_back(timeout); }
    void Wake() override {}
    bool QuitRequested() const override { return quit; }

    // Borrowed from the test and optional; while null, nothing is logged.
    std::vector<std::string>* log = nullptr;
    std::function<void()> onPoll;
    std::vector<std::chrono::milliseconds> waits;
    int renders = 0;
    bool quit = false;
};

// Member order matters: members are built top to bottom and destroyed in reverse, so the loop,
// which is given the others, comes last and goes first.
class FrameLoopTest : public ::testing::Test {
protected:
    RecordingBackend backend;
    MainThreadDispatcher dispatcher;
    VirtualClock clock;
    TweenManager tweens;
    TweenManager::Use useTweens{tweens};
    FrameLoop loop{backend, dispatcher, clock, {}, &tweens};
};

} // namespace

TEST_F(FrameLoopTest, FrameRunsItsPhasesInOrder) {
    std::vector<std::string> log;
    backend.log = &log;
    float value = 0.0f;
    // Lasts one second, so it is still running in the second frame and shows up in both logs.
    auto tween = Tween::To([&] { return value; },
                           [&](float v) {
                               value = v;
                               log.push_back("tween");
                           },
                           1.0f, 1.0f);
    auto timer = loop.Timers().After(0s, [&] { log.push_back("timer"); });
    auto next = loop.OnNextFrame([&] { log.push_back("next frame"); });
    auto update = loop.OnUpdate([&](float) { log.push_back("update"); });
    auto end = loop.OnEndOfFrame([&] { log.push_back("end of frame"); });
    // Registered last yet expected right after the events: the phase decides the order, not the
    // time of registration.
    dispatcher.Post([&] { log.push_back("task"); });

    loop.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"events", "task", "timer", "next frame", "update", "tween",
                                             "end of frame", "render"}));
    log.clear();
    loop.RunFrame();
    // The posted task, the zero-delay timer and the next-frame callback were used up by the first
    // frame; the update, tween and end-of-frame entries repeat.
    EXPECT_EQ(log, (std::vector<std::string>{"events", "update", "tween", "end of frame", "render"}));
}

TEST_F(FrameLoopTest, FrameTimeIsClampedAndFramesAreCounted) {
    std::vector<float> deltas;
    auto update = loop.OnUpdate([&](float dt) { deltas.push_back(dt); });
    loop.RunFrame();
    // Steps the clock by two seconds in a single frame, while the update callback is handed no
    // more than 0.1. Without an argument, as above, a frame lasts 1/60 s.
    loop.RunFrame(2s);
    EXPECT_EQ(loop.FrameCount(), 2u);
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_FLOAT_EQ(deltas[0], 1.0f / 60);
    EXPECT_FLOAT_EQ(deltas[1], 0.1f);
    EXPECT_DOUBLE_EQ(loop.Time().count(), 1.0 / 60 + 2.0); // timers follow the unclamped time
    EXPECT_FLOAT_EQ(loop.DeltaTime(), 0.1f);
}

TEST_F(FrameLoopTest, VirtualClockIsSteppedByFramesTimeOrCondition) {
    loop.RunFrames(3);
    EXPECT_EQ(loop.FrameCount(), 3u);
    loop.RunFor(1s);
    // One second at 1/60 s a frame is 60 frames, on top of the 3 already run.
    EXPECT_EQ(loop.FrameCount(), 63u);
    int frames = 0;
    auto update = loop.OnUpdate([&](float) { ++frames; });
    // Returns true as soon as the condition holds, here after 5 frames and long before the 10 s
    // limit.
    EXPECT_TRUE(loop.RunUntil([&] { return frames == 5; }, 10s));
    EXPECT_EQ(frames, 5);
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 0.5s));
    // The failed wait used up its whole 0.5 s, which is 30 frames, and 5 + 30 = 35.
    EXPECT_EQ(frames, 35);
}

TEST_F(FrameLoopTest, TimersFireAfterTheirDelayAndIntervalsCountTheirTicks) {
    std::vector<std::pair<int, double>> everySecond;
    std::vector<int> fourTimes;
    double oneShotAt = -1;
    // The last argument limits the number of ticks: 10 of them, numbered 0 to 9, the first after
    // one full interval.
    auto a = loop.Timers().Every(
        1s, [&](int tick) { everySecond.emplace_back(tick, loop.Time().count()); }, 10);
    auto b = loop.Timers().Every(
        0.125s, [&](int tick) { fourTimes.push_back(tick); }, 4);
    auto c = loop.Timers().After(3s, [&] { oneShotAt = loop.Time().count(); });
    loop.RunFor(12s);
    ASSERT_EQ(everySecond.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(everySecond[i].first, i);
        // Tick i is due at i + 1 seconds but can only fire within a frame, so it may be off by up
        // to one frame's length.
        EXPECT_NEAR(everySecond[i].second, i + 1.0, 1.0 / 60);
    }
    EXPECT_EQ(fourTimes, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NEAR(oneShotAt, 3.0, 1.0 / 60);
    // The intervals ran out of ticks and the one-shot fired, so none of the three may stay
    // registered although their handles are still held.
    EXPECT_EQ(loop.Timers().PendingCount(), 0u);
}

TEST_F(FrameLoopTest, LongFrameMakesUpTheMissedTicks) {
    std::vector<int> ticks;
    auto interval = loop.Timers().Every(0.02s, [&](int tick) { ticks.push_back(tick); });
    loop.RunFrame(0.1s);
    // Ticks fall due at 0.02, 0.04, 0.06, 0.08 and 0.1 s, so one frame of 0.1 s delivers five,
    // each with its own number.
    EXPECT_EQ(ticks, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(FrameLoopTest, FrameWaitsCountFramesOfTheLoop) {
    // Running two frames first shows that the wait counts from its registration: 2 + 3 makes frame
    // 5, not frame 3.
    loop.RunFrames(2);
    std::uint64_t firedIn = 0;
    auto wait = loop.Timers().AfterFrames(3, [&] { firedIn = loop.FrameCount(); });
    loop.RunFrames(2);
    EXPECT_EQ(firedIn, 0u);
    loop.RunFrame();
    EXPECT_EQ(firedIn, 5u);
}

TEST_F(FrameLoopTest, WaitUntilChecksOncePerFrameAndNeverSynchronously) {
    int checks = 0;
    int calls = 0;
    // The condition already holds, yet registering must neither check it nor call back; that waits
    // for the next frame.
    bool ready = true;
    auto wait = loop.Timers().WaitUntil(
        [&] {
            ++checks;
            return ready;
        },
        [&] { ++calls; });
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(calls, 0);
    loop.RunFrame();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(calls, 1);
    loop.RunFrames(3);
    // Once the condition has held, the wait is over and is not checked again.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(calls, 1);

    ready = false;
    checks = 0;
    // The comma operator counts the check and then returns ready.
    auto later = loop.Timers().WaitUntil([&] { return ++checks, ready; }, [&] { ++calls; });
    loop.RunFrames(4);
    EXPECT_EQ(checks, 4);
    ready = true;
    loop.RunFrames(2);
    EXPECT_EQ(calls, 2);
    // Four checks found false, the fifth found true and ended the wait; the second of the last two
    // frames adds none.
    EXPECT_EQ(checks, 5);
}

TEST_F(FrameLoopTest, EndingAHandleCancelsItsTimerOrCallback) {
    int fired = 0;
    DisposableGroup group;
    group += loop.Timers().After(0.5s, [&] { ++fired; });
    group += loop.Timers().Every(0.1s, [&](int) { ++fired; });
    group += loop.Timers().AfterFrames(2, [&] { ++fired; });
    group += loop.Timers().WaitUntil([] { return true; }, [&] { ++fired; });
    group += loop.OnUpdate([&](float) { ++fired; });
    group += loop.OnNextFrame([&] { ++fired; });
    // Comes before any frame has run. Each callback in the group would otherwise fire within the
    // second that follows, so a count of zero proves that each kind of handle cancels.
    group.Dispose();
    loop.RunFor(1s);
    EXPECT_EQ(fired, 0);
}

TEST_F(FrameLoopTest, NextFrameCallbackRunsOnceInTheFollowingFrame) {
    std::vector<std::uint64_t> frames;
    // Kept outside the lambda so that the handle outlasts the update call that creates it.
    Subscription inner;
    auto outer = loop.OnUpdate([&](float) {
        // Next-frame callbacks run before updates within a frame, so one registered during the
        // update of frame 2 has its turn in frame 3, and only there.
        if (loop.FrameCount() == 2) {
            inner = loop.OnNextFrame([&] { frames.push_back(loop.FrameCount()); });
        }
    });
    loop.RunFrames(5);
    EXPECT_EQ(frames, std::vector<std::uint64_t>{3});
}

TEST_F(FrameLoopTest, ThrowingTaskIsReportedAndTheFrameGoesOn) {
    std::vector<std::string> order;
    std::vector<std::string> errors;
    loop.SetExceptionHandler([&](std::string_view phase, std::exception_ptr error) {
        try {
            // An exception_ptr gives no access to its exception, so the handler has to rethrow it
            // to read the message.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.push_back(std::string(phase) + ": " + e.what());
        }
    });
    dispatcher.Post([&] { order.push_back("first"); });
    dispatcher.Post([] { throw std::runtime_error("No Attack card 6H on table."); });
    dispatcher.Post([&] { order.push_back("third"); });
    auto update = loop.OnUpdate([&](float) { order.push_back("update"); });
    loop.RunFrame();
    // "third" was queued behind the throwing task and still runs in the same frame, followed by
    // the update phase.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third", "update"}));
    EXPECT_EQ(errors, std::vector<std::string>{"a main-thread task: No Attack card 6H on table."});
}

TEST_F(FrameLoopTest, IdleWhenNothingNeedsTheNextFrame) {
    EXPECT_TRUE(loop.IsIdle());
    // Keeps the loop from idling until one frame has run, even though nothing else is pending.
    loop.RequestFrame();
    EXPECT_FALSE(loop.IsIdle());
    loop.RunFrame();
    EXPECT_TRUE(loop.IsIdle());

    auto timer = loop.Timers().After(1s, [] {});
    EXPECT_TRUE(loop.IsIdle()); // a timer that is not due lets the loop sleep until it is
    dispatcher.Post([] {});
    EXPECT_FALSE(loop.IsIdle());
    loop.RunFrame();

    float x = 0;
    auto tween = Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.1f);
    EXPECT_FALSE(loop.IsIdle());
    loop.RunFor(0.2s);
    // The 0.1 s tween has finished within the 0.2 s. The one-second timer is still pending, about
    // 0.22 s after it was set, and does not count against idling.
    EXPECT_TRUE(loop.IsIdle());
    // A condition has no due time and must be checked each frame, so the loop cannot sleep while
    // one is waiting.
    auto wait = loop.Timers().WaitUntil([] { return false; }, [] {});
    EXPECT_FALSE(loop.IsIdle());
}

TEST_F(FrameLoopTest, RunStopsWhenTheBackendAsksToQuitOrOnQuit) {
    // Computed afresh at each poll, so the request appears once the count reaches 10 and the loop
    // ends without counting another frame.
    backend.onPoll = [&] { backend.quit = loop.FrameCount() == 10; };
    loop.Run();
    EXPECT_EQ(loop.FrameCount(), 10u);
    // Without this reset the second Run would still find the request to quit. It then goes on
    // counting from 10 and quits three frames later, at 13.
    backend.quit = false;
    backend.onPoll = nullptr;
    auto quit = loop.Timers().AfterFrames(3, [&] { loop.Quit(); });
    loop.Run();
    EXPECT_EQ(loop.FrameCount(), 13u);
}

TEST(FrameLoopRealClock, IdleLoopSleepsInTheBackendUntilTheNextTimer) {
    RecordingBackend backend;
    MainThreadDispatcher dispatcher;
    RealClock clock;
    TweenManager tweens;
    FrameLoop loop(backend, dispatcher, clock, {}, &tweens);
    auto timer = loop.Timers().After(0.2s, [&] { loop.Quit(); });
    loop.Run();
    // Asserted because front() on an empty vector is undefined.
    ASSERT_FALSE(backend.waits.empty());
    EXPECT_GE(backend.waits.front(), 100ms); // one wait for most of the timer, not a spin of frames
    // The timer is 200 ms away; the extra millisecond leaves room for rounding up.
    EXPECT_LE(backend.waits.front(), 201ms);
}

TEST(FrameLoopRealClock, PostFromAnotherThreadWakesTheLoop) {
    // Sleeps on the dispatcher itself, so a posted task ends the wait and Wake has nothing to do.
    struct WakingBackend final : IPlatformBackend {
        void PollEvents() override {}
        void Render() override {}
        void WaitForEvents(std::chrono::milliseconds timeout) override { dispatcher->WaitForWork(timeout); }
        void Wake() override {}
        bool QuitRequested() const override { return false; }
        MainThreadDispatcher* dispatcher = nullptr;
    } backend;
    MainThreadDispatcher dispatcher;
    // The backend is declared before the dispatcher and so can only be given its address here,
    // before the loop starts.
    backend.dispatcher = &dispatcher;
    RealClock clock;
    TweenManager tweens;
    // With no timer set, a loop that missed the post could sleep for up to 5 s. The 3 s limit
    // below tells a wake-up from such a timeout.
    FrameLoop loop(backend, dispatcher, clock, {.maxIdleWait = 5s}, &tweens);
    auto started = std::chrono::steady_clock::now();
    std::thread poster([&] {
        // Gives the loop time to fall asleep first, so that the post has something to wake.
        std::this_thread::sleep_for(50ms);
        dispatcher.Post([&] { loop.Quit(); });
    });
    loop.Run();
    poster.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

TEST(FrameLoopRealClock, TasksPostedBetweenFramesRunAtOnceWithoutDrawingAgain) {
    // A busy loop (a per-frame callback) at a slow rate: three posts from another thread, each after the one
    // before ran. The later ones come after the first frame's drain, yet all run before a second frame; the
    // last one quits, and the picture was drawn once.
    RecordingBackend backend;
    MainThreadDispatcher dispatcher;
    RealClock clock;
    TweenManager tweens;
    // A rate of 0.1 means one frame in 10 s, which leaves a long gap for the later posts to fall
    // into.
    FrameLoop loop(backend, dispatcher, clock, {.targetFrameRate = 0.1}, &tweens);
    auto busy = loop.OnUpdate([](float) {});
    std::atomic<int> ran{0};
    std::vector<std::uint64_t> framesSeen;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) {
            // Waits until task i - 1 has run, so each post is made after the earlier one was
            // drained and they cannot share one batch.
            while (ran.load() < i) {
                std::this_thread::yield();
            }
            dispatcher.Post([&, i] {
                // Runs on the loop's thread, so the vector needs no lock; only the counter is
                // shared with the poster.
                framesSeen.push_back(loop.FrameCount());
                ran.store(i + 1);
                if (i == 2) {
                    loop.Quit();
                }
            });
        }
    });
    loop.Run();
    poster.join();
    EXPECT_EQ(framesSeen, (std::vector<std::uint64_t>{1, 1, 1}));
    EXPECT_EQ(backend.renders, 1);
    EXPECT_TRUE(backend.waits.empty()); // a busy loop never sleeps in the platform's event wait
}

#ifndef NDEBUG
TEST(MainThreadGuard, DebugBuildStopsATimerSetOffTheMainThreadWithAHint) {
    // The tested statement starts a thread. This style runs the death test in a freshly executed
    // process instead of carrying on in a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Makes the test's own thread the main one, so that the thread started below is certain to be
    // a different one.
    MainThreadDispatcher::Main().BindToCurrentThread();
    TimerScheduler timers;
    // The expected text is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(std::thread([&] { auto timer = timers.After(1s, [] {}); }).join(),
                 "A main-loop timer was called off the main thread; post the work with "
                 "MainThreadDispatcher::Main\\(\\).Post\\(\\) instead.");
}
#endif
