/*
 * Looks up the wheel screen's nodes and passes presses of the settings button on to
 * OnSettingsClick. The lookups run in a Later callback, so the pointers stay null until then.
 */
#include "economy/wheel/WheelScreen.h"

#include "economy/wheel/WheelSword.h"
#include "engine/canvas/Button.h"

namespace cardroom::economy {

void WheelScreen::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _sectorsContainer = &later.Ref("sectorsContainer");
        _sectorsParent = later.OptionalRef("sectorsParent");
        _sword = &later.RefComponent<WheelSword>("sword");
        _settingsButton = later.OptionalRefComponent<engine::Button>("settingsButton");
    });
}

void WheelScreen::AddListeners() {
    // The button is optional; without it no listener is added.
    if (_settingsButton != nullptr) {
        _settingsButton->OnClick.AddListener([this] { OnSettingsClick.Invoke(); });
    }
}

} // namespace cardroom::economy
