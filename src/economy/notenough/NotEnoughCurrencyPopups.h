/*
 * Turns the lobby's two not-enough requests into opening the matching pop-up, so that callers
 * depend on the interface and not on the controllers. It holds only a reference to the window
 * manager, which must outlive it.
 */
#pragma once

#include "economy/notenough/NotEnoughPopupControllers.h"
#include "lobby/screen/INotEnoughCurrencyPopups.h"

namespace cardroom::economy {

// The lobby's not-enough answers: the gold and the silver pop-ups.
class NotEnoughCurrencyPopups final : public lobby::INotEnoughCurrencyPopups {
public:
    CARDROOM_INJECT(ui::IWindowManager&);
    explicit NotEnoughCurrencyPopups(ui::IWindowManager& windowManager) : _windowManager(windowManager) {}

    void OpenNotEnoughGold() override { _windowManager.Open<NotEnoughGoldPopupController>(); }
    void OpenNotEnoughSilver() override { _windowManager.Open<NotEnoughSilversPopupController>(); }

private:
    ui::IWindowManager& _windowManager;
};

} // namespace cardroom::economy
