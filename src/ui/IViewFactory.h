#pragma once

#include <functional>
#include <string>

#include "ui/IView.h"
#include "ui/ViewConfiguration.h"

namespace cardroom::ui {

// Where views come from: one instance per template address per scene, instantiated on first request.
class IViewFactory {
public:
    using ViewHandler = std::function<void(IView& view)>;

    virtual ~IViewFactory() = default;

    // Hands the view of the controller class to `handler`: at once when it exists, else when it has been
    // instantiated (on a later frame).
    template <class TController> void GetViewForController(ViewHandler handler) {
        GetViewForControllerType(ControllerTypeKey<TController>(), std::move(handler));
    }
    virtual void GetViewForControllerType(const std::string& controllerType, ViewHandler handler) = 0;
};

} // namespace cardroom::ui
