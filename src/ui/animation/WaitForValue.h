#pragma once

#include <functional>

#include "engine/reactive/Subscription.h"
#include "engine/runtime/TimerScheduler.h"

namespace cardroom::ui {

// Waits for a condition checked once per frame.
class WaitForValue {
public:
    // Calls `callback` once, on the first frame of `timers` (the scene's frame loop's) on which `getter` is
    // true; never inside this call, even when it is true already. Ending the handle first cancels the wait.
    static engine::Subscription WaitForValueToBeTrue(engine::TimerScheduler& timers,
                                                     std::function<bool()> getter,
                                                     std::function<void()> callback);
};

} // namespace cardroom::ui
