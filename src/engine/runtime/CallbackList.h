#pragma once

#include "engine/reactive/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace cardroom::engine::detail {

// Main-thread callbacks with subscription handles. Callbacks added while the list runs wait for the next run;
// a callback removed while the list runs is not called any more.
template <class... Args> class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    struct Entry {
        Callback callback;
        std::uint64_t notBefore = 0;
        bool alive = true;
    };

    // The callback is first called by a run whose serial is at least notBefore.
    Subscription Add(Callback callback, std::uint64_t notBefore = 0) {
        auto entry = std::make_shared<Entry>();
        entry->callback = std::move(callback);
        entry->notBefore = notBefore;
        _entries.push_back(entry);
        std::weak_ptr<Entry> weak = entry;
        return Subscription([weak] {
            if (auto e = weak.lock()) {
                e->alive = false;
                e->callback = nullptr;
            }
        });
    }

    // Calls every callback that was present when the run began; `once` removes each after its call.
    // Exceptions go to onError, and the run goes on.
    template <class OnError> void Run(std::uint64_t serial, bool once, const OnError& onError, Args... args) {
        auto snapshot = _entries;
        for (auto& entry : snapshot) {
            if (!entry->alive || serial < entry->notBefore) {
                continue;
            }
            if (once) {
                entry->alive = false;
            }
            auto callback = once ? std::move(entry->callback) : entry->callback;
            try {
                if (callback) {
                    callback(args...);
                }
            } catch (...) {
                onError(std::current_exception());
            }
        }
        std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
    }

    bool Empty() const {
        for (auto& entry : _entries) {
            if (entry->alive) {
                return false;
            }
        }
        return true;
    }

private:
    std::vector<std::shared_ptr<Entry>> _entries;
};

} // namespace cardroom::engine::detail
