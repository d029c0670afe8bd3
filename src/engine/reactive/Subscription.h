#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace cardroom::engine {

// A move-only handle on a subscription. Ending the handle (Dispose or destruction) ends the subscription;
// ending it twice is harmless.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : _dispose(std::move(dispose)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : _dispose(std::exchange(other._dispose, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            _dispose = std::exchange(other._dispose, nullptr);
        }
        return *this;
    }
    ~Subscription() { Dispose(); }

    void Dispose() {
        if (auto dispose = std::exchange(_dispose, nullptr)) {
            dispose();
        }
    }

    bool IsActive() const { return static_cast<bool>(_dispose); }

private:
    std::function<void()> _dispose;
};

// The subscriptions of one object, ended together (in reverse order of adding) when the group is disposed.
class DisposableGroup {
public:
    DisposableGroup() = default;
    DisposableGroup(const DisposableGroup&) = delete;
    DisposableGroup& operator=(const DisposableGroup&) = delete;
    DisposableGroup(DisposableGroup&&) noexcept = default;
    DisposableGroup& operator=(DisposableGroup&&) noexcept = default;
    ~DisposableGroup() { Dispose(); }

    void Add(Subscription subscription) { _items.push_back(std::move(subscription)); }
    DisposableGroup& operator+=(Subscription subscription) {
        Add(std::move(subscription));
        return *this;
    }

    void Dispose() {
        auto items = std::move(_items);
        _items.clear();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            it->Dispose();
        }
    }

    std::size_t Count() const { return _items.size(); }

private:
    std::vector<Subscription> _items;
};

} // namespace cardroom::engine
