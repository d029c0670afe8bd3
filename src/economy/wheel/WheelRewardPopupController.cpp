/*
 * Turns the winning sector into the pop-up's prize and, after the claim, leads the player back to
 * the lobby. The prize is read from the wheel model on initialisation, and the model is emptied
 * only on release.
 */
#include "economy/wheel/WheelRewardPopupController.h"

#include <charconv>

#include "economy/wheel/WheelSectorType.h"
#include "lobby/hud/HudController.h"
#include "lobby/screen/LobbyController.h"

namespace cardroom::economy {

std::vector<net::Prize> WheelRewardPopupController::PrizeOf(const WheelDataPtr& data) {
    // The segment indexes segmentData, so it is checked first: with 12 sectors, 12 or -1 gives no
    // prize.
    if (!data || data->segment < 0 || data->segment >= static_cast<int>(data->segmentData.size())) {
        return {};
    }
    const net::WheelItemData& sector = data->segmentData[static_cast<std::size_t>(data->segment)];
    if (sector.type == WheelSectorType::DISCOUNT) {
        return {};
    }
    int amount = 0;
    const auto [end, error] = std::from_chars(sector.text.data(), sector.text.data() + sector.text.size(), amount);
    // Trailing characters count as a failure too: "500" gives 500, but "500x" and an empty text
    // give -1.
    if (error != std::errc() || end != sector.text.data() + sector.text.size()) {
        amount = -1;  // not an amount: left out by the pop-up's filter, with its log line
    }
    return {net::Prize(sector.type, amount)};
}

void WheelRewardPopupController::OnInitialize() {
    BaseRewardPopupController::OnInitialize();
    ShowPrizes(PrizeOf(_wheelModel.Data().Value()));
}

void WheelRewardPopupController::OnClaim() {
    // The closings are nested so that each starts from the callback of the one before; the HUD and
    // the lobby open only after the last.
    ClaimPrizes([this] {
        _windowManager.Close(ui::ViewType::Popup, [this] {
            _windowManager.Close(ui::ViewType::Hud, [this] {
                _windowManager.Close(ui::ViewType::Screen, [this] {
                    _windowManager.Open<lobby::HudController>();
                    _windowManager.Open<lobby::LobbyController>();
                    // The server granted the gold when the spin was reported: its balances are the truth.
                    _sessionService.UpdateUser();
                });
            });
        });
    });
}

void WheelRewardPopupController::OnRelease() {
    // The reset comes after the base release and notifies the model through a null value.
    BaseRewardPopupController::OnRelease();
    _wheelModel.Reset();
}

} // namespace cardroom::economy
