#pragma once

#include "economy/store/IStoreWheelScreen.h"
#include "economy/store/StoreModel.h"
#include "economy/wheel/IWheelModel.h"
#include "lobby/hud/IHudWheel.h"
#include "ui/IWindowManager.h"

namespace cardroom::economy {

// The ways into the wheel of fortune of the lobby scene: the HUD's wheel button (OpenWheel closes the HUD and,
// when the store is open, the store panel, then opens the wheel screen) and the store's wheel item
// (OpenWheelScreen, once the store has closed itself and the HUD).
class HudWheel final : public lobby::IHudWheel, public IStoreWheelScreen {
public:
    CARDROOM_INJECT(IWheelModel&, IStoreModel&, ui::IWindowManager&);
    HudWheel(IWheelModel& wheel, IStoreModel& store, ui::IWindowManager& windowManager)
        : _wheel(wheel), _store(store), _windowManager(windowManager) {}

    engine::Subscription SubscribeAllowed(std::function<void(bool)> handler) override;
    void OpenWheel() override;
    void OpenWheelScreen() override;

private:
    IWheelModel& _wheel;
    IStoreModel& _store;
    ui::IWindowManager& _windowManager;
};

} // namespace cardroom::economy
