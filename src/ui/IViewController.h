#pragma once

#include "ui/IView.h"

namespace cardroom::ui {

// The logic half of a view: bound to its view at every opening, shown and hidden by the window manager,
// released at every closing.
class IViewController {
public:
    virtual ~IViewController() = default;

    virtual bool IsViewVisible() const = 0;
    virtual void Initialize(IView& view) = 0;
    virtual void ShowView(ViewCallback callback) = 0;
    virtual void HideView(ViewCallback callback) = 0;
    virtual void Release() = 0;
};

} // namespace cardroom::ui
