#pragma once

#include "engine/reactive/Subject.h"

#include <concepts>
#include <memory>
#include <mutex>

namespace cardroom::engine {

// Holds a current value, hands it to a new subscriber at once, then notifies on every change. Setting an
// equal value notifies nobody; SetValueAndForceNotify notifies anyway. Safe to set from one thread and
// observe from another (use ObserveOnMainThread to take delivery on the main thread, in the order the values
// were set).
template <class T> class ReactiveProperty {
public:
    ReactiveProperty() : _state(std::make_shared<State>()) {}
    explicit ReactiveProperty(T initial) : _state(std::make_shared<State>()) {
        _state->value = std::move(initial);
    }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    T Value() const {
        std::lock_guard lock(_state->mutex);
        return _state->value;
    }

    void SetValue(T value) { Set(std::move(value), false); }
    void SetValueAndForceNotify(T value) { Set(std::move(value), true); }
    ReactiveProperty& operator=(T value) {
        SetValue(std::move(value));
        return *this;
    }

    Subscription Subscribe(typename Observable<T>::Observer observer) const {
        return AsObservable().Subscribe(std::move(observer));
    }

    Observable<T> AsObservable() const {
        std::weak_ptr<State> weak = _state;
        return Observable<T>([weak](typename Observable<T>::Observer observer) -> Subscription {
            auto state = weak.lock();
            if (!state) {
                return {};
            }
            // The current value is handed over under the set lock, so no change can slip in between it and
            // the first notification.
            std::unique_lock setLock(state->setMutex);
            T current;
            {
                std::lock_guard lock(state->mutex);
                current = state->value;
            }
            auto subscription = state->observers->Add(observer);
            observer(current);
            return subscription;
        });
    }

    Observable<T> ObserveOnMainThread() const { return AsObservable().ObserveOnMainThread(); }

    std::size_t ObserverCount() const { return _state->observers->Count(); }

private:
    struct State {
        std::recursive_mutex setMutex; // orders whole set-and-notify steps against each other and subscribes
        std::mutex mutex;              // guards value
        T value{};
        std::shared_ptr<detail::ObserverList<T>> observers = std::make_shared<detail::ObserverList<T>>();
    };

    void Set(T value, bool force) {
        std::unique_lock setLock(_state->setMutex);
        {
            std::lock_guard lock(_state->mutex);
            if (!force && Equal(_state->value, value)) {
                return;
            }
            _state->value = value;
        }
        _state->observers->Notify(value);
    }

    // A type without == (a body record) has no equal values: every assignment notifies.
    static bool Equal(const T& a, const T& b) {
        if constexpr (std::equality_comparable<T>) {
            return a == b;
        } else {
            (void)a;
            (void)b;
            return false;
        }
    }

    std::shared_ptr<State> _state;
};

} // namespace cardroom::engine
