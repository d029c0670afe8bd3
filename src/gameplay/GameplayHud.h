#pragma once

#include "engine/di/Context.h"
#include "ui/IWindowManager.h"

namespace cardroom::gameplay {

// The HUD as the gameplay screen and its pop-ups use it: opened for the result of a game (the rewards fly to
// its currencies) and closed after it.
class GameplayHud {
public:
    CARDROOM_INJECT(ui::IWindowManager&);
    explicit GameplayHud(ui::IWindowManager& windows) : _windows(windows) {}

    void Open();
    // Closes the HUD if it is open; `callback` runs after the close, or at once.
    void Close(ui::ViewCallback callback);

private:
    ui::IWindowManager& _windows;
};

} // namespace cardroom::gameplay
