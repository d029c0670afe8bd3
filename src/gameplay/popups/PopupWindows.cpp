/*
 * Looks up open views through the concrete WindowManager, and decides with that lookup whether
 * there is a pop-up to close.
 */
#include "gameplay/popups/PopupWindows.h"

#include "ui/WindowManager.h"

namespace cardroom::gameplay {

ui::IViewController* OpenControllerOf(const ui::IWindowManager& windows, ui::ViewType viewType) {
    // The cast gives null for another implementation, so CloseCurrentPopup then closes nothing and
    // calls back at once.
    const auto* manager = dynamic_cast<const ui::WindowManager*>(&windows);
    return manager != nullptr ? manager->OpenControllerOf(viewType) : nullptr;
}

bool IsViewOpen(const ui::IWindowManager& windows, ui::ViewType viewType) {
    return OpenControllerOf(windows, viewType) != nullptr;
}

void CloseCurrentPopup(ui::IWindowManager& windows, ui::ViewCallback callback) {
    if (IsViewOpen(windows, ui::ViewType::Popup)) {
        windows.Close(ui::ViewType::Popup, std::move(callback));
    } else if (callback) {
        callback();
    }
}

} // namespace cardroom::gameplay
