/*
 * Hands work from any thread to the one that drains. Post appends to a queue under the mutex; both
 * Drain overloads swap the whole queue into a local batch and run it with the mutex released.
 * Tasks may therefore post freely, and what they post waits for the next drain.
 */
#include "engine/runtime/MainThreadDispatcher.h"

namespace cardroom::engine {

MainThreadDispatcher::MainThreadDispatcher() : _mainThread(std::this_thread::get_id()) {
}

MainThreadDispatcher& MainThreadDispatcher::Main() {
    // Made on the first call, so the thread making that call becomes the main thread until
    // BindToCurrentThread changes it.
    static MainThreadDispatcher dispatcher;
    return dispatcher;
}

void MainThreadDispatcher::Post(Task task) {
    std::function<void()> wakeUp;
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(task));
        wakeUp = _wakeUp;
    }
    _workQueued.notify_one();
    // Calls a copy with the mutex released, so a handler that calls back into the dispatcher does
    // not deadlock.
    if (wakeUp) {
        wakeUp();
    }
}

std::size_t MainThreadDispatcher::Drain() {
    std::deque<Task> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_queue);
    }
    std::size_t ran = 0;
    while (!batch.empty()) {
        Task task = std::move(batch.front());
        batch.pop_front();
        ++ran;
        try {
            if (task) {
                task();
            }
        } catch (...) {
            // Keep FIFO order: what the batch still held runs before anything posted since.
            std::lock_guard lock(_mutex);
            // Walked backwards because push_front reverses: with B and C left and D posted since,
            // the queue becomes B, C, D.
            for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
                _queue.push_front(std::move(*it));
            }
            throw;
        }
    }
    return ran;
}

std::size_t MainThreadDispatcher::Drain(const std::function<void(std::exception_ptr)>& onError) {
    std::deque<Task> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_queue);
    }
    for (auto& task : batch) {
        try {
            if (task) {
                task();
            }
        } catch (...) {
            if (onError) {
                onError(std::current_exception());
            }
        }
    }
    return batch.size();
}

void MainThreadDispatcher::WaitForWork(std::chrono::nanoseconds timeout) {
    std::unique_lock lock(_mutex);
    // The predicate makes the wait return at once for a task queued before it began, and ignores
    // spurious wake-ups.
    _workQueued.wait_for(lock, timeout, [this] { return !_queue.empty(); });
}

std::size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

void MainThreadDispatcher::BindToCurrentThread() {
    std::lock_guard lock(_mutex);
    _mainThread = std::this_thread::get_id();
}

bool MainThreadDispatcher::IsMainThread() const {
    std::lock_guard lock(_mutex);
    return _mainThread == std::this_thread::get_id();
}

void MainThreadDispatcher::SetWakeUpHandler(std::function<void()> handler) {
    std::lock_guard lock(_mutex);
    _wakeUp = std::move(handler);
}

} // namespace cardroom::engine
