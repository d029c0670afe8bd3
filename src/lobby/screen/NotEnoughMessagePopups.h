#pragma once

#include "lobby/screen/INotEnoughCurrencyPopups.h"
#include "lobby/screen/MessagePopup.h"

namespace cardroom::lobby {

// The lobby's not-enough answers until the economy's pop-ups are bound: a plain message for each currency.
class NotEnoughMessagePopups final : public INotEnoughCurrencyPopups {
public:
    CARDROOM_INJECT(ui::IWindowManager&);
    explicit NotEnoughMessagePopups(ui::IWindowManager& windowManager) : _windowManager(windowManager) {}

    void OpenNotEnoughGold() override { _windowManager.Open<NotEnoughGoldMessageController>(); }
    void OpenNotEnoughSilver() override { _windowManager.Open<NotEnoughSilverMessageController>(); }

private:
    ui::IWindowManager& _windowManager;
};

} // namespace cardroom::lobby
