#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace cardroom::engine {

// The one synchronised structure of the program: any thread posts work, the main thread drains it once per
// frame. Tasks run in the order they were posted. A task posted while the queue is being drained runs on the
// next drain, so a task that re-posts itself cannot stall a frame.
class MainThreadDispatcher {
public:
    using Task = std::function<void()>;

    MainThreadDispatcher();

    // The program's dispatcher. Tests that need isolation make their own and bind it.
    static MainThreadDispatcher& Main();

    // Thread-safe. Wakes an idle frame loop.
    void Post(Task task);

    // Main thread only. Runs every task that was queued when the call began; returns how many ran. A task
    // that throws ends the drain: the tasks after it go back to the front of the queue, in order, and the
    // exception propagates.
    std::size_t Drain();
    // As Drain(), but an exception of a task goes to onError and the drain goes on with the next task.
    std::size_t Drain(const std::function<void(std::exception_ptr)>& onError);

    // Blocks the calling thread until a task is queued or the timeout passes (the frame loop waits here between
    // frames, so that a task posted then runs at once).
    void WaitForWork(std::chrono::nanoseconds timeout);

    std::size_t PendingCount() const;

    // The thread that drains; the constructor binds the constructing thread.
    void BindToCurrentThread();
    bool IsMainThread() const;

    // Called after every Post (from the posting thread), e.g. to wake the platform's event wait.
    void SetWakeUpHandler(std::function<void()> handler);

private:
    mutable std::mutex _mutex;
    std::condition_variable _workQueued;
    std::deque<Task> _queue;
    std::function<void()> _wakeUp;
    std::thread::id _mainThread;
};

} // namespace cardroom::engine
