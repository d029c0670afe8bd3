#pragma once

#include <functional>
#include <utility>

#include "engine/reactive/Subscription.h"
#include "engine/scenegraph/Event.h"

namespace cardroom::ui {

// Adds a listener to a control's or a view's event and returns the handle that removes it, so that a
// controller keeps what it hooks in OnInitialize in a DisposableGroup and ends it in OnRelease. The event
// must outlive the handle: a controller's view does (controllers end with the scene's context, views after it
// with the scene's nodes).
template <class... Args>
engine::Subscription Listen(engine::Event<Args...>& event,
                            typename engine::Event<Args...>::Listener listener) {
    const auto id = event.AddListener(std::move(listener));
    return engine::Subscription([&event, id] { event.RemoveListener(id); });
}

} // namespace cardroom::ui
