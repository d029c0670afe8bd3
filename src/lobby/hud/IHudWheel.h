#pragma once

#include <functional>

#include "engine/reactive/Subscription.h"

namespace cardroom::lobby {

// The wheel of fortune as the HUD's wheel button reaches it; bound in the scenes that have the wheel. Without
// it the button stays off.
class IHudWheel {
public:
    virtual ~IHudWheel() = default;
    // `handler` gets at once, then on every change, whether a spin is allowed now (no data: not allowed).
    virtual engine::Subscription SubscribeAllowed(std::function<void(bool)> handler) = 0;
    // Closes the HUD (and the store, when it is open) and opens the wheel screen.
    virtual void OpenWheel() = 0;
};

} // namespace cardroom::lobby
