#pragma once

#include "economy/rewards/ParticlesAnimator.h"
#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "engine/tween/Tween.h"
#include "gameplay/popups/ResultPopup.h"
#include "ui/BaseViewController.h"
#include "ui/IUiCamera.h"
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
namespace cardroom::engine {
class Node;
}

namespace cardroom::gameplay {

class GameplayHud;

// The result of this player's game: filled from GameEndData before it opens; once open (after the opener's
// callback) the rewards count into the profile's currencies one after another; then the HUD and the pop-up
// close, and the stay-or-leave choice follows unless the whole match is over. While a reward counts, its
// currency particles fly from its icon to the HUD.
class ResultPopupController final : public ui::BaseViewController<ResultPopup> {
public:
    // The pause before the rewards start counting.
    static constexpr float RewardDelaySeconds = 0.5f;

    CARDROOM_INJECT(match::IGameplayModel&, ui::IWindowManager&, session::IProfileModel&,
                    const shell::CommonAnimationParameters&, GameplayHud&, economy::ParticlesAnimator&,
                    ui::IUiCamera&);
    ResultPopupController(match::IGameplayModel& model, ui::IWindowManager& windows,
                          session::IProfileModel& profile, const shell::CommonAnimationParameters& parameters,
                          GameplayHud& hud, economy::ParticlesAnimator& particles, ui::IUiCamera& uiCamera);

    void ShowView(ui::ViewCallback callback) override;

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override { _rewards.Kill(); }

private:
    void PlayRewards();
    void OnRewardsDone();
    // The world position of an icon's centre, where its particles start.
    glm::vec3 IconCentre(const engine::Node& icon) const;

    match::IGameplayModel& _model;
    ui::IWindowManager& _windows;
    session::IProfileModel& _profile;
    const shell::CommonAnimationParameters& _parameters;
    GameplayHud& _hud;
    economy::ParticlesAnimator& _particles;
    ui::IUiCamera& _uiCamera;
    engine::Tween _rewards;
    // The deal's check, followed while the pop-up is open (it ends with the match's last move, which may come
    // after this player's result).
    engine::Subscription _dealCheck;
};

} // namespace cardroom::gameplay
