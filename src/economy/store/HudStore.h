/*
 * Adapts the HUD's open and close requests to the window manager and shares the store model's open
 * flag instead of keeping its own.
 */
#pragma once

#include "economy/store/StoreController.h"
#include "economy/store/StoreModel.h"
#include "lobby/hud/IHudStore.h"
#include "ui/IWindowManager.h"

namespace cardroom::economy {

// The HUD's way to the store panel of the lobby scene.
class HudStore final : public lobby::IHudStore {
public:
    CARDROOM_INJECT(IStoreModel&, ui::IWindowManager&);
    HudStore(IStoreModel& store, ui::IWindowManager& windowManager) : _store(store), _windowManager(windowManager) {}

    engine::ReactiveProperty<bool>& IsStoreOpen() override { return _store.IsStoreOpen(); }
    void OpenStore(bool onGoldTab) override {
        // The tab is set before Open because StoreController picks its starting tab in
        // OnInitialize; with false the model's present tab stands.
        if (onGoldTab) {
            _store.SetActiveTabType(StoreTabType::Gold);
        }
        _windowManager.Open<StoreController>();
    }
    void CloseStore() override { _windowManager.Close(ui::ViewType::Panel); }

private:
    IStoreModel& _store;
    ui::IWindowManager& _windowManager;
};

} // namespace cardroom::economy
