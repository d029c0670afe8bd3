// Main-thread dispatcher throughput: tasks posted from a second thread and drained by the main thread.
#include "engine/runtime/MainThreadDispatcher.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

using cardroom::engine::MainThreadDispatcher;

namespace {

// Compares posting tasks across two threads with posting and draining on one, where each task only
// adds one to a counter, so the cost is nearly all the dispatcher's.
void BM_Dispatcher_PostFromSecondThreadAndDrain(benchmark::State& state) {
    const int perIteration = static_cast<int>(state.range(0));
    MainThreadDispatcher dispatcher;
    std::int64_t ran = 0;
    for (auto _ : state) {
        // The counter is never reset, so the target grows: with 10000 tasks per iteration the
        // third ends at 30000.
        std::int64_t target = ran + perIteration;
        std::thread producer([&] {
            for (int i = 0; i < perIteration; ++i) {
                dispatcher.Post([&ran] { ++ran; });
            }
        });
        // One drain may find only part of the tasks while the producer still posts, so it repeats
        // until all have run.
        while (ran < target) {
            dispatcher.Drain();
        }
        producer.join();
    }
    state.SetItemsProcessed(ran);
}
BENCHMARK(BM_Dispatcher_PostFromSecondThreadAndDrain)->Arg(10000)->UseRealTime();

void BM_Dispatcher_PostAndDrainOnOneThread(benchmark::State& state) {
    MainThreadDispatcher dispatcher;
    std::int64_t ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            dispatcher.Post([&ran] { ++ran; });
        }
        dispatcher.Drain();
    }
    state.SetItemsProcessed(ran);
}
BENCHMARK(BM_Dispatcher_PostAndDrainOnOneThread);

} // namespace
