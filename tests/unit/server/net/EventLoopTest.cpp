/*
 * Checks the order, the thread and the lifetime of work given to an event loop, first with real
 * timers and threads, then on a scheduler whose time is moved by Advance. In the EventLoop tests a
 * task calls Stop, which lets the blocking Run return. What the tasks wrote into the captured
 * locals is read only after that. ManualScheduler hands out the same TimerHandle, and its test
 * needs no waiting.
 */
#include "server/net/EventLoop.h"
#include "server/net/ManualScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace cardroom::server::net {
namespace {

using namespace std::chrono_literals;

TEST(EventLoop, TimersRunInDueOrderOnTheLoopThreadAndCancelledOnesNever) {
    EventLoop loop;
    std::vector<std::string> ran;
    std::thread::id loopThread;
    auto late = loop.Schedule(30ms, [&] {
        ran.push_back("late");
        loop.Stop();
    });
    auto cancelled = loop.Schedule(10ms, [&] { ran.push_back("cancelled"); });
    auto early = loop.Schedule(5ms, [&] {
        ran.push_back("early");
        loopThread = std::this_thread::get_id();
    });
    auto dropped = loop.Schedule(1ms, [&] { ran.push_back("dropped with its handle"); });
    // The empty handle replaces the one that held the timer, and the timer goes with it: a caller
    // keeps the handle for as long as it wants the task to run.
    dropped = TimerHandle();
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.IsPending());

    std::thread runner([&] { loop.Run(); });
    // Read before join, since a joined std::thread has only the default id left.
    const auto runnerId = runner.get_id();
    runner.join();

    EXPECT_EQ(ran, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(loopThread, runnerId);
    EXPECT_FALSE(late.IsPending()) << "a timer that ran is no longer pending";
}

TEST(EventLoop, AThrowingTaskIsLoggedAndTheLoopGoesOn) {
    EventLoop loop;
    bool after = false;
    loop.Post([] { throw std::runtime_error("broken table"); });
    auto timer = loop.Schedule(0ms, [] { throw std::runtime_error("broken timer"); });
    loop.Post([&] {
        after = true;
        loop.Stop();
    });
    loop.Run();
    EXPECT_TRUE(after);
}

TEST(EventLoop, WithManyThreadsTheGameStrandRunsOneTaskAtATimeInPostingOrder) {
    EventLoop loop(4);
    constexpr int kPosters = 4;
    constexpr int kTasks = 2000;
    int running = 0; // touched on the game strand only: a race here is what the strand prevents
    int overlaps = 0;
    std::vector<std::vector<int>> seen(kPosters);
    int done = 0;
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            for (int i = 0; i < kTasks; ++i) {
                loop.Post([&, p, i] {
                    // The old value of running is 0 when no other task is inside, so a task adds 1
                    // if it overlaps another or runs off the strand.
                    overlaps += running++ != 0 || !loop.OnGameStrand() ? 1 : 0;
                    seen[static_cast<std::size_t>(p)].push_back(i);
                    --running;
                    if (++done == kPosters * kTasks) {
                        loop.Stop();
                    }
                });
            }
        });
    }
    // Ends Run if tasks get lost, so that the count of 8000 fails instead of the test hanging.
    auto guard = loop.Schedule(20s, [&] { loop.Stop(); });
    loop.Run();
    for (auto& poster : posters) {
        poster.join();
    }
    EXPECT_EQ(done, kPosters * kTasks);
    EXPECT_EQ(overlaps, 0);
    for (const auto& order : seen) {
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    }
    EXPECT_FALSE(loop.OnGameStrand());
}

TEST(ManualScheduler, AdvancingRunsWhatFallsDueIncludingTimersScheduledOnTheWay) {
    ManualScheduler clock;
    std::vector<int> ran;
    TimerHandle chained;
    auto first = clock.Schedule(100ms, [&] {
        ran.push_back(1);
        chained = clock.Schedule(50ms, [&] { ran.push_back(2); });
    });
    auto later = clock.Schedule(200ms, [&] { ran.push_back(3); });

    EXPECT_EQ(clock.Advance(99ms), 0);
    // The clock reaches 150ms: the first timer runs at 100ms, and its follow-up counts 50ms from
    // there, not from the end of the step.
    EXPECT_EQ(clock.Advance(51ms), 2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    later.Cancel();
    EXPECT_EQ(clock.Advance(1s), 0);
    EXPECT_EQ(clock.PendingCount(), 0u);
}

} // namespace
} // namespace cardroom::server::net
