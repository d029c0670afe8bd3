#pragma once

#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "engine/tween/Tween.h"
#include "gameplay/popups/ResultPopup.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

namespace cardroom::shell {
class CommonAnimationParameters;
}
namespace cardroom::match {
class IGameplayModel;
}
namespace cardroom::session {
class IProfileModel;
}

namespace cardroom::gameplay {

class GameplayHud;

// The result of this player's game: filled from GameEndData before it opens; once open (after the opener's
// callback) the rewards count into the profile's currencies one after another; then the HUD and the pop-up
// close, and the stay-or-leave choice follows unless the whole match is over.
class ResultPopupController final : public ui::BaseViewController<ResultPopup> {
public:
    // The pause before the rewards start counting.
    static constexpr float RewardDelaySeconds = 0.5f;

    CARDROOM_INJECT(match::IGameplayModel&, ui::IWindowManager&, session::IProfileModel&,
                    const shell::CommonAnimationParameters&, GameplayHud&);
    ResultPopupController(match::IGameplayModel& model, ui::IWindowManager& windows,
                          session::IProfileModel& profile, const shell::CommonAnimationParameters& parameters,
                          GameplayHud& hud);

    void ShowView(ui::ViewCallback callback) override;

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override { _rewards.Kill(); }

private:
    void PlayRewards();
    void OnRewardsDone();

    match::IGameplayModel& _model;
    ui::IWindowManager& _windows;
    session::IProfileModel& _profile;
    const shell::CommonAnimationParameters& _parameters;
    GameplayHud& _hud;
    engine::Tween _rewards;
    // The deal's check, followed while the pop-up is open (it ends with the match's last move, which may come
    // after this player's result).
    engine::Subscription _dealCheck;
};

} // namespace cardroom::gameplay
