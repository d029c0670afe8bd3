#pragma once

#include "engine/reactive/Subscription.h"
#include "engine/runtime/MainThreadDispatcher.h"

#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace cardroom::engine {

// A subscribe-only face of a source of values: properties, subjects and the operators below.
// Observers are called on the thread that produced the value unless ObserveOnMainThread() is used.
template <class T> class Observable {
public:
    using Observer = std::function<void(const T&)>;
    using SubscribeFn = std::function<Subscription(Observer)>;

    Observable() = default;
    explicit Observable(SubscribeFn subscribe) : _subscribe(std::move(subscribe)) {}

    Subscription Subscribe(Observer observer) const {
        if (!_subscribe || !observer) {
            return {};
        }
        return _subscribe(std::move(observer));
    }

    // Every value (the current one on subscribe included) is queued on the main-thread dispatcher and
    // delivered there, in the order the values were produced, never inside the call that produced it. Nothing
    // is delivered after the subscription has ended.
    Observable<T> ObserveOnMainThread(MainThreadDispatcher& dispatcher = MainThreadDispatcher::Main()) const {
        auto source = _subscribe;
        MainThreadDispatcher* target = &dispatcher;
        return Observable<T>([source, target](Observer observer) -> Subscription {
            if (!source) {
                return {};
            }
            auto alive = std::make_shared<std::atomic<bool>>(true);
            auto shared = std::make_shared<Observer>(std::move(observer));
            Subscription inner = source([alive, shared, target](const T& value) {
                target->Post([alive, shared, value]() {
                    if (alive->load()) {
                        (*shared)(value);
                    }
                });
            });
            auto innerHolder = std::make_shared<Subscription>(std::move(inner));
            return Subscription([alive, innerHolder]() {
                alive->store(false);
                innerHolder->Dispose();
            });
        });
    }

    Observable<T> Where(std::function<bool(const T&)> predicate) const {
        auto source = _subscribe;
        return Observable<T>([source, predicate](Observer observer) {
            if (!source) {
                return Subscription();
            }
            return source([predicate, observer](const T& value) {
                if (predicate(value)) {
                    observer(value);
                }
            });
        });
    }

    // Drops the first `count` values of each subscription (Skip(1) drops the current value of a property).
    Observable<T> Skip(int count) const {
        auto source = _subscribe;
        return Observable<T>([source, count](Observer observer) {
            if (!source) {
                return Subscription();
            }
            auto seen = std::make_shared<std::atomic<int>>(0);
            return source([seen, count, observer](const T& value) {
                if (seen->fetch_add(1) >= count) {
                    observer(value);
                }
            });
        });
    }

    template <class F, class R = std::decay_t<std::invoke_result_t<F, const T&>>>
    Observable<R> Select(F map) const {
        auto source = _subscribe;
        return Observable<R>([source, map](typename Observable<R>::Observer observer) {
            if (!source) {
                return Subscription();
            }
            return source([map, observer](const T& value) { observer(map(value)); });
        });
    }

private:
    SubscribeFn _subscribe;
};

} // namespace cardroom::engine
