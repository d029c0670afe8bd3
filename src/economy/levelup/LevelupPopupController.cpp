/*
 * Fills the level-up pop-up from the model's first entry, holds it open for the animator's wait
 * and then hands over to the reward pop-up. Control passes from ShowView to OnShown, through the
 * timer, to OnHidden.
 */
#include "economy/levelup/LevelupPopupController.h"

#include <string>

#include "economy/levelup/LevelupRewardPopupController.h"

namespace cardroom::economy {

void LevelupPopupController::OnInitialize() {
    _model.FinishedShowingLevelUp().SetValue(false);
    _view->SetProfileImage(_profile.ProfileTexture().Value());
    const LevelupList levelups = _model.Levelups().Value();
    _view->SetLevelText(levelups != nullptr && !levelups->empty() ? std::to_string(levelups->front().level)
                                                                  : "");
    _viewFactory.GetViewForController<LevelupRewardPopupController>([](ui::IView&) {});
}

void LevelupPopupController::ShowView(ui::ViewCallback callback) {
    // The wait is chained to the base's show callback, so the show animation does not eat into it;
    // the caller's own callback runs first.
    ui::BaseViewController<LevelupPopup>::ShowView([this, callback = std::move(callback)] {
        ui::Invoke(callback);
        OnShown();
    });
}

void LevelupPopupController::OnShown() {
    // Only while this opening lasts: a pop-up closed early has no wait left to run.
    _subscriptions += _timers.After(engine::Seconds(_view->SecondsToWaitAndHide()), [this] {
        _windowManager.Close(ui::ViewType::Popup, [this] { OnHidden(); });
    });
}

void LevelupPopupController::OnHidden() {
    _windowManager.Open<LevelupRewardPopupController>();
}

} // namespace cardroom::economy
