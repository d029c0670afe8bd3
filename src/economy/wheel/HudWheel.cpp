/*
 * Opens the wheel screen from the HUD or the store and turns the wheel data into a plain allowed
 * flag for subscribers.
 */
#include "economy/wheel/HudWheel.h"

#include "economy/wheel/WheelScreenController.h"

namespace cardroom::economy {

engine::Subscription HudWheel::SubscribeAllowed(std::function<void(bool)> handler) {
    // Missing data counts as not allowed, so the handler gets false after the model has been
    // reset.
    return _wheel.Data().Subscribe([handler = std::move(handler)](const WheelDataPtr& data) {
        handler(data != nullptr && data->allowed);
    });
}

void HudWheel::OpenWheelScreen() {
    _windowManager.Open<WheelScreenController>();
}

void HudWheel::OpenWheel() {
    _windowManager.Close(ui::ViewType::Hud);
    if (_store.IsStoreOpen().Value()) {
        // The wheel screen opens from the panel's close callback; nothing waits for the HUD's
        // closing.
        _windowManager.Close(ui::ViewType::Panel, [this] { _windowManager.Open<WheelScreenController>(); });
        return;
    }
    _windowManager.Open<WheelScreenController>();
}

} // namespace cardroom::economy
