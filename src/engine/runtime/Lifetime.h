#pragma once

#include <memory>
#include <utility>

#include "engine/runtime/Lifetime.h"
namespace cardroom::engine {

// A view of a Lifetime that a callback carries: Alive() is false once the owner ended it or was destroyed.
class LifetimeWatch {
public:
    LifetimeWatch() = default;
    bool Alive() const { return !_token.expired(); }
    explicit operator bool() const { return Alive(); }

private:
    friend class Lifetime;
    explicit LifetimeWatch(std::weak_ptr<const void> token) : _token(std::move(token)) {}
    std::weak_ptr<const void> _token;
};

// The lifetime of an object that hands callbacks to later frames, to the asset catalogue or to the network:
// a callback that holds Watch() (or is wrapped by Guard) does nothing once the owner is disposed (End) or
// destroyed. Not copyable: a copy of the owner is a new owner.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    LifetimeWatch Watch() const { return LifetimeWatch(_token); }
    bool Alive() const { return _token != nullptr; }
    // Ends the lifetime early (a Dispose before the destructor); every watch sees it at once.
    void End() { _token.reset(); }

    // `callback`, called only while this lifetime lasts (its arguments are passed on; the result is void).
    template <class F> auto Guard(F callback) const {
        return [watch = Watch(), callback = std::move(callback)](auto&&... arguments) mutable {
            if (watch.Alive()) {
                callback(std::forward<decltype(arguments)>(arguments)...);
            }
        };
    }

private:
    std::shared_ptr<const void> _token = std::make_shared<const char>('\0');
};

} // namespace cardroom::engine
