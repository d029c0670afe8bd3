#include "ui/animation/WaitForValue.h"

#include "engine/runtime/FrameLoop.h"

namespace cardroom::ui {

engine::Subscription WaitForValue::WaitForValueToBeTrue(std::function<bool()> getter,
                                                        std::function<void()> callback) {
    return WaitForValueToBeTrue(engine::FrameLoop::Current().Timers(), std::move(getter),
                                std::move(callback));
}

engine::Subscription WaitForValue::WaitForValueToBeTrue(engine::TimerScheduler& timers,
                                                        std::function<bool()> getter,
                                                        std::function<void()> callback) {
    return timers.WaitUntil(std::move(getter), std::move(callback));
}

} // namespace cardroom::ui
