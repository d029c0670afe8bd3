#include "economy/store/StoreController.h"

#include "ui/Listen.h"

namespace cardroom::economy {

void StoreController::OnInitialize() {
    _view->ShowTab(_store.ActiveTabType());
    _subscriptions += ui::Listen(_view->OnTabClick, [this](StoreTabType tab) {
        _store.SetActiveTabType(tab);
        _view->ShowTab(tab);
    });
    _subscriptions += ui::Listen(_view->OnCloseClick, [this] { _windowManager.Close(ui::ViewType::Panel); });
}

void StoreController::ShowView(ui::ViewCallback callback) {
    BaseViewController::ShowView([this, callback = std::move(callback)] {
        if (callback) {
            callback();
        }
        _store.IsStoreOpen().SetValue(true);
    });
}

void StoreController::HideView(ui::ViewCallback callback) {
    BaseViewController::HideView([this, callback = std::move(callback)] {
        if (callback) {
            callback();
        }
        _store.IsStoreOpen().SetValue(false);
    });
}

} // namespace cardroom::economy
