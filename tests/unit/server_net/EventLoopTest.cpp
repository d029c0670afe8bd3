#include "server/net/EventLoop.h"
#include "server/net/ManualScheduler.h"

#include <gtest/gtest.h>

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
    dropped = TimerHandle();
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.IsPending());

    std::thread runner([&] { loop.Run(); });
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
    EXPECT_EQ(clock.Advance(51ms), 2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    later.Cancel();
    EXPECT_EQ(clock.Advance(1s), 0);
    EXPECT_EQ(clock.PendingCount(), 0u);
}

} // namespace
} // namespace cardroom::server::net
