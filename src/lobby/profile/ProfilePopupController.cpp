/*
 * Copies the profile into the pop-up when it opens and closes the pop-up window on request.
 * OnInitialize does both, and the subscription it makes lasts until release or disposal.
 */
#include "lobby/profile/ProfilePopupController.h"

#include <cmath>

#include "session/IProfileModel.h"
#include "ui/Listen.h"

namespace cardroom::lobby {

// Rounding also absorbs float error: 0.29f times 100 is slightly below 29, and a plain cast would
// give 28. Ties go to even, so 0.125 gives 12 and 0.375 gives 38.
int ProfilePopupController::WinsPercent(float winRate) {
    // nearbyint rounds in the current mode, which is to the nearest with ties to even.
    return static_cast<int>(std::nearbyint(static_cast<double>(winRate) * 100.0));
}

void ProfilePopupController::OnInitialize() {
    _view->SetProfileName(_profileModel.Name().Value());
    _view->SetId(_profileModel.UserId());
    _view->SetLevel(_profileModel.Level().Value());
    _view->SetProfileImage(_profileModel.ProfileTexture().Value());
    _view->SetPlayedGamesCount(_profileModel.TotalPlayedGamesCount());
    _view->SetWinsPercent(WinsPercent(_profileModel.WinRate()));
    _view->SetWinSpectreFillAmount(_profileModel.WinRate());
    _view->SetLooseCount(_profileModel.LostGamesCount());
    _view->SetDrawsCount(_profileModel.DrawsCount());
    // Both sides are cast so that the fraction survives: 300 of 1200 gives 0.25. An edge of 0 is
    // left to SetProgress to handle.
    _view->SetProgress(static_cast<float>(_profileModel.Xp().Value()) /
                       static_cast<float>(_profileModel.Edge().Value()));
    _viewSubscriptions += ui::Listen(_view->OnClose, [this] { _windowManager.Close(ui::ViewType::Popup); });
}

} // namespace cardroom::lobby
