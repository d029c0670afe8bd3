/*
 * Opens and closes the HUD window through the window manager, and runs the close callback at once
 * when no HUD is open, so callers can chain on it.
 */
#include "gameplay/GameplayHud.h"

#include "gameplay/popups/PopupWindows.h"
#include "lobby/hud/HudController.h"
#include "match/InGameModel.h"
#include "session/IProfileModel.h"
#include "ui/ISoundManager.h"

namespace cardroom::gameplay {

void GameplayHud::Open() {
    _windows.Open<lobby::HudController>();
}

void GameplayHud::Close(ui::ViewCallback callback) {
    if (IsViewOpen(_windows, ui::ViewType::Hud)) {
        _windows.Close(ui::ViewType::Hud, std::move(callback));
    } else if (callback) {
        callback();
    }
}

} // namespace cardroom::gameplay
