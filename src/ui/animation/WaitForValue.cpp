/*
 * Hands a condition and its callback to the timer scheduler, which does the checking; no state is
 * kept here.
 */
#include "ui/animation/WaitForValue.h"

namespace cardroom::ui {

engine::Subscription WaitForValue::WaitForValueToBeTrue(engine::TimerScheduler& timers,
                                                        std::function<bool()> getter,
                                                        std::function<void()> callback) {
    return timers.WaitUntil(std::move(getter), std::move(callback));
}

} // namespace cardroom::ui
