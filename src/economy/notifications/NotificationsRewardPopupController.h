#pragma once

#include "economy/notifications/NotificationsModel.h"
#include "economy/rewards/BaseRewardPopupController.h"
#include "engine/di/Context.h"

namespace cardroom::economy {

// The gifts of the first pending notification in the reward pop-up; the claim counts them into the HUD and
// closes the pop-up. Its release marks the notification as shown, which moves the queue on.
class NotificationsRewardPopupController final : public BaseRewardPopupController {
public:
    CARDROOM_INJECT(session::IProfileModel&, ui::IWindowManager&, ParticlesAnimator&,
                    const shell::CommonAnimationParameters&, ui::IUiCamera&, NotificationsModel&);
    NotificationsRewardPopupController(session::IProfileModel& profile, ui::IWindowManager& windowManager,
                                       ParticlesAnimator& particles,
                                       const shell::CommonAnimationParameters& parameters,
                                       ui::IUiCamera& camera, NotificationsModel& model)
        : BaseRewardPopupController(profile, windowManager, particles, parameters, camera), _model(model) {}

protected:
    void OnInitialize() override;
    void OnClaim() override;
    void OnRelease() override;

private:
    NotificationsModel& _model;
};

} // namespace cardroom::economy
