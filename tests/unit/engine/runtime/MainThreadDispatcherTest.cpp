/*
 * Checks the queue that carries work from other threads to the main one. Post may be called from
 * any thread; Drain runs the queued tasks on the caller's thread, in order. The tests cover that
 * order, tasks that post or throw while a drain is going on, and waking a waiting loop.
 */
#include "engine/runtime/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace cardroom::engine;

TEST(MainThreadDispatcher, RunsTasksFromManyThreadsInTheOrderEachPosted) {
    MainThreadDispatcher dispatcher;
    constexpr int kThreads = 4;
    constexpr int kTasks = 2000;
    // One list per poster, since order is promised only within a thread. Tasks run in Drain on the
    // test thread, so the lists need no lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTasks; ++i) {
                dispatcher.Post([&seen, t, i] { seen[t].push_back(i); });
            }
            ++finished;
        });
    }
    while (finished.load() < kThreads) {
        dispatcher.Drain();
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Picks up tasks posted after the loop's last Drain.
    dispatcher.Drain();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kTasks));
        for (int i = 0; i < kTasks; ++i) {
            ASSERT_EQ(seen[t][i], i);
        }
    }
}

TEST(MainThreadDispatcher, TaskPostedDuringADrainRunsOnTheNextOne) {
    MainThreadDispatcher dispatcher;
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        dispatcher.Post(again);
    };
    dispatcher.Post(again);
    // A drain takes only what was queued when it began; otherwise a task that posts itself again
    // would keep it from ending.
    EXPECT_EQ(dispatcher.Drain(), 1u);
    EXPECT_EQ(dispatcher.Drain(), 1u);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(dispatcher.PendingCount(), 1u);
}

TEST(MainThreadDispatcher, ThrowingTaskLosesNoOtherTaskAndKeepsTheirOrder) {
    MainThreadDispatcher dispatcher;
    std::vector<int> order;
    dispatcher.Post([&] { order.push_back(1); });
    dispatcher.Post([] { throw std::runtime_error("boom"); });
    dispatcher.Post([&] { order.push_back(3); });
    dispatcher.Post([&] { order.push_back(4); });
    // Without a handler the exception leaves Drain, but tasks 3 and 4 stay queued ahead of the
    // later 5.
    EXPECT_THROW(dispatcher.Drain(), std::runtime_error);
    dispatcher.Post([&] { order.push_back(5); });
    dispatcher.Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4, 5}));

    int errors = 0;
    dispatcher.Post([] { throw std::runtime_error("again"); });
    dispatcher.Post([&] { order.push_back(6); });
    // With a handler the drain carries on, and the throwing task counts as one of the two.
    EXPECT_EQ(dispatcher.Drain([&](std::exception_ptr) { ++errors; }), 2u);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(order.back(), 6);
}

TEST(MainThreadDispatcher, PostWakesAWaitingLoop) {
    MainThreadDispatcher dispatcher;
    std::atomic<int> wakeUps{0};
    dispatcher.SetWakeUpHandler([&] { ++wakeUps; });
    std::thread poster([&] { dispatcher.Post([] {}); });
    dispatcher.WaitForWork(std::chrono::seconds(10));
    poster.join();
    // Waiting only reports that work exists; the task stays queued until a drain.
    EXPECT_EQ(dispatcher.PendingCount(), 1u);
    EXPECT_EQ(wakeUps.load(), 1);
    bool mainOnOtherThread = true;
    std::thread([&] { mainOnOtherThread = dispatcher.IsMainThread(); }).join();
    EXPECT_FALSE(mainOnOtherThread);
    EXPECT_TRUE(dispatcher.IsMainThread());
}
