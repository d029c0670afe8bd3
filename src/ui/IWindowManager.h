#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "ui/BaseViewController.h"
#include "ui/IViewController.h"
#include "ui/IViewControllerFactory.h"
#include "ui/ViewConfiguration.h"

namespace cardroom::ui {

// The single place where views are opened and closed. Completion callbacks chain transitions: close the
// pop-up, in its callback the HUD, in that callback the screen, and in the last one open what comes next.
class IWindowManager {
public:
    // What Open knows of a controller class once its type is erased.
    struct ControllerRequest {
        std::type_index type = typeid(void);
        std::string typeKey;
        std::function<std::shared_ptr<IViewController>(IViewControllerFactory&)> create;
    };

    virtual ~IWindowManager() = default;

    // Opens the view of TController (a BaseViewController<TView>). Returns at once; `callback` (may be empty)
    // runs when the view's show animation has finished.
    template <class TController, class TView = typename TController::ViewClass>
    void Open(ViewCallback callback = {}) {
        static_assert(std::is_base_of_v<BaseViewController<TView>, TController>,
                      "a controller opened with TView derives from BaseViewController<TView>");
        ControllerRequest request;
        request.type = typeid(TController);
        request.typeKey = ControllerTypeKey<TController>();
        request.create = [](IViewControllerFactory& factory) -> std::shared_ptr<IViewController> {
            return factory.Create<TController>();
        };
        OpenController(std::move(request), std::move(callback));
    }

    // Closes the view open on `viewType`; `callback` (may be empty) runs when the hide animation has
    // finished, before the controller is released. Closing a type with nothing open is a contract violation.
    virtual void Close(ViewType viewType, ViewCallback callback = {}) = 0;

protected:
    virtual void OpenController(ControllerRequest request, ViewCallback callback) = 0;
};

} // namespace cardroom::ui
