#pragma once

#include "economy/store/StoreModel.h"
#include "economy/store/StorePanel.h"
#include "engine/reactive/Subscription.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

namespace cardroom::economy {

// The store panel: opens on the model's active tab; a tab the player chooses becomes the active one. The
// model's IsStoreOpen is true from the end of the show animation to the end of the hide animation.
class StoreController final : public ui::BaseViewController<StorePanel> {
public:
    CARDROOM_INJECT(IStoreModel&, ui::IWindowManager&);
    StoreController(IStoreModel& store, ui::IWindowManager& windowManager) : _store(store), _windowManager(windowManager) {}

    void ShowView(ui::ViewCallback callback) override;
    void HideView(ui::ViewCallback callback) override;

protected:
    void OnInitialize() override;
    void OnRelease() override { _subscriptions.Dispose(); }
    void OnDispose() override {}

private:
    IStoreModel& _store;
    ui::IWindowManager& _windowManager;
    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::economy
