#pragma once

#include "economy/levelup/LevelupModel.h"
#include "economy/rewards/BaseRewardPopupController.h"
#include "engine/di/Context.h"

namespace cardroom::economy {

// The rewards of the first pending level-up in the reward pop-up; the claim counts them into the HUD and
// closes the pop-up. Its release marks the level-up as shown, which moves the queue on.
class LevelupRewardPopupController final : public BaseRewardPopupController {
public:
    CARDROOM_INJECT(session::IProfileModel&, ui::IWindowManager&, ParticlesAnimator&,
                    const shell::CommonAnimationParameters&, ui::IUiCamera&, LevelupModel&);
    LevelupRewardPopupController(session::IProfileModel& profile, ui::IWindowManager& windowManager,
                                 ParticlesAnimator& particles,
                                 const shell::CommonAnimationParameters& parameters, ui::IUiCamera& camera,
                                 LevelupModel& model)
        : BaseRewardPopupController(profile, windowManager, particles, parameters, camera), _model(model) {}

protected:
    void OnInitialize() override;
    void OnClaim() override;
    void OnRelease() override;

private:
    LevelupModel& _model;
};

} // namespace cardroom::economy
