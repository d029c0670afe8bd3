#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace cardroom::engine {

// A control's event (a button's click, a toggle's new value). Listeners run in the order they were added; a
// listener may add or remove listeners while the event is raised (changes apply from the next raise).
template <class... Args> class Event {
public:
    using ListenerId = std::uint64_t;
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = _nextId++;
        _listeners.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = _listeners;
        for (const auto& entry : snapshot) {
            entry.second(args...);
        }
    }

private:
    std::vector<std::pair<ListenerId, Listener>> _listeners;
    ListenerId _nextId = 1;
};

} // namespace cardroom::engine
