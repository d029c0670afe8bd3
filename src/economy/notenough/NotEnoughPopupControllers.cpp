/*
 * Connects the buttons of the three not-enough pop-ups to a close, either alone or followed by the
 * store on a chosen tab.
 */
#include "economy/notenough/NotEnoughPopupControllers.h"

#include "economy/store/StoreController.h"
#include "ui/Listen.h"

namespace cardroom::economy {

template <class TView> void NotEnoughPopupController<TView>::CloseToStore(IStoreModel& store, StoreTabType tab) {
    // ClosePopup makes this check too, but only after the tab is set: an earn press during a buy
    // press's close would switch the tab from Gold to Free.
    if (_closing) {
        return;
    }
    store.SetActiveTabType(tab);
    ClosePopup([this] { _windowManager.template Open<StoreController>(); });
}

void NotEnoughGoldPopupController::SubscribeButtons(engine::DisposableGroup& subscriptions) {
    subscriptions += ui::Listen(_view->OnBuyButtonClick, [this] { CloseToStore(_store, StoreTabType::Gold); });
    subscriptions += ui::Listen(_view->OnEarnButtonClick, [this] { CloseToStore(_store, StoreTabType::Free); });
}

void NotEnoughSilversPopupController::SubscribeButtons(engine::DisposableGroup& subscriptions) {
    subscriptions += ui::Listen(_view->OnOkButtonClick, [this] { ClosePopup(); });
}

void NotEnoughCrystalPopupController::SubscribeButtons(engine::DisposableGroup& subscriptions) {
    subscriptions += ui::Listen(_view->OnBuyButtonClick, [this] { CloseToStore(_store, StoreTabType::Crystal); });
}

// CloseToStore is defined here and not in the header, so a view type used from another source file
// needs its instantiation here.
template class NotEnoughPopupController<NotEnoughGoldsPopup>;
template class NotEnoughPopupController<NotEnoughSilversPopup>;
template class NotEnoughPopupController<NotEnoughCrystalsPopup>;

} // namespace cardroom::economy
