#pragma once

#include "ui/IWindowManager.h"

namespace cardroom::gameplay {

// Whether a view is open on `viewType` (a window manager that cannot tell answers false).
bool IsViewOpen(const ui::IWindowManager& windows, ui::ViewType viewType);

// The controller whose view is open on `viewType` (null when none is, or the window manager cannot tell).
ui::IViewController* OpenControllerOf(const ui::IWindowManager& windows, ui::ViewType viewType);

// Closes the pop-up that is open, if there is one; `callback` runs after its close (or at once when none is).
void CloseCurrentPopup(ui::IWindowManager& windows, ui::ViewCallback callback = {});

} // namespace cardroom::gameplay
