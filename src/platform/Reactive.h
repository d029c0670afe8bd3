#pragma once

// Reactive properties and observable streams, the main-thread scheduler, timers, intervals and frame counts.
//   - ReactiveProperty<T>: current value to a new subscriber, then every change; equal values notify nobody,
//     SetValueAndForceNotify notifies anyway.
//   - Subject<T>: a stream without a current value.
//   - Observable<T>::ObserveOnMainThread(): queued delivery on the main thread, in the order the values were
//   set.
//   - Subscription (move-only) and DisposableGroup (ends them together).
//   - MainThreadDispatcher: Post from any thread, drained once per frame.
//   - FrameLoop: per-frame, next-frame and end-of-frame callbacks, the frame time and count; its
//   TimerScheduler
//     for delays, intervals with numbered ticks, frame waits and condition waits (each a cancellable handle).

#include "engine/reactive/Observable.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/runtime/TimerScheduler.h"

namespace cardroom::platform {

using engine::DisposableGroup;
using engine::FrameLoop;
using engine::MainThreadDispatcher;
using engine::Observable;
using engine::ReactiveProperty;
using engine::Seconds;
using engine::Subject;
using engine::Subscription;
using engine::TimerScheduler;

// The main loop's timers (the current frame loop's).
inline TimerScheduler& Timers() {
    return FrameLoop::Current().Timers();
}

} // namespace cardroom::platform
