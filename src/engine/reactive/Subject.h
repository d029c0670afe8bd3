/*
 * Delivers pushed values to a changing set of observers. A Subject owns its ObserverList, while
 * the observables and subscriptions it hands out hold weak references: once the subject is gone,
 * subscribing gives an empty Subscription and disposing does nothing. Values pass through Notify,
 * which calls the observers on the caller's thread.
 */
#pragma once

#include "engine/reactive/Observable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace cardroom::engine {

namespace detail {

// Observer list shared by subjects and properties. Observers may subscribe or unsubscribe from inside a
// notification; a notification goes to the observers that were present when it began.
template <class T> class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
public:
    using Observer = typename Observable<T>::Observer;

    // Ids count up and the map is ordered by them, so observers are called in the order they were
    // added.
    Subscription Add(Observer observer) {
        std::uint64_t id;
        {
            std::lock_guard lock(_mutex);
            id = ++_nextId;
            // Shared ownership lets a snapshot keep an observer alive while it runs, even if it
            // unsubscribes itself in that call.
            _observers.emplace(id, std::make_shared<Observer>(std::move(observer)));
        }
        // shared_from_this needs a list owned by a shared_ptr, as make_shared in Subject provides;
        // otherwise it throws.
        std::weak_ptr<ObserverList> weak = this->shared_from_this();
        return Subscription([weak, id]() {
            if (auto self = weak.lock()) {
                std::lock_guard lock(self->_mutex);
                self->_observers.erase(id);
            }
        });
    }

    void Notify(const T& value) {
        std::vector<std::pair<std::uint64_t, std::shared_ptr<Observer>>> snapshot;
        {
            // The lock covers only the copy. The mutex is not recursive, so an observer called
            // with it held would deadlock on subscribing or unsubscribing.
            std::lock_guard lock(_mutex);
            snapshot.assign(_observers.begin(), _observers.end());
        }
        for (auto& [id, observer] : snapshot) {
            // An observer that an earlier one removed during this round is still in the snapshot;
            // this check skips it.
            if (StillSubscribed(id)) {
                (*observer)(value);
            }
        }
    }

    std::size_t Count() const {
        std::lock_guard lock(_mutex);
        return _observers.size();
    }

private:
    bool StillSubscribed(std::uint64_t id) {
        std::lock_guard lock(_mutex);
        return _observers.count(id) != 0;
    }

    mutable std::mutex _mutex;
    std::uint64_t _nextId = 0;
    std::map<std::uint64_t, std::shared_ptr<Observer>> _observers;
};

} // namespace detail

// A source of values without a current value: subscribers see only what is sent after they subscribed.
template <class T> class Subject {
public:
    Subject() : _observers(std::make_shared<detail::ObserverList<T>>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) { _observers->Notify(value); }

    Subscription Subscribe(typename Observable<T>::Observer observer) const {
        return AsObservable().Subscribe(std::move(observer));
    }

    Observable<T> AsObservable() const {
        std::weak_ptr<detail::ObserverList<T>> weak = _observers;
        return Observable<T>([weak](typename Observable<T>::Observer observer) -> Subscription {
            if (auto list = weak.lock()) {
                return list->Add(std::move(observer));
            }
            return {};
        });
    }

    Observable<T> ObserveOnMainThread() const { return AsObservable().ObserveOnMainThread(); }

    std::size_t ObserverCount() const { return _observers->Count(); }

private:
    std::shared_ptr<detail::ObserverList<T>> _observers;
};

} // namespace cardroom::engine
