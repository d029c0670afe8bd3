#pragma once

#include "economy/rewards/BaseRewardPopupController.h"
#include "economy/wheel/IWheelModel.h"
#include "session/SessionService.h"

namespace cardroom::economy {

// The gold of the wheel's winning sector. After the claim it closes the pop-up, the HUD and the wheel screen
// and opens the HUD and the lobby screen again, and refreshes the profile so that the counters stand on the
// server's balances; on release the wheel model is reset (no spin until the next wheel data).
class WheelRewardPopupController final : public BaseRewardPopupController {
public:
    CARDROOM_INJECT(session::IProfileModel&, ui::IWindowManager&, ParticlesAnimator&,
                    const shell::CommonAnimationParameters&, ui::IUiCamera&, IWheelModel&, session::SessionService&);
    WheelRewardPopupController(session::IProfileModel& profileModel, ui::IWindowManager& windowManager,
                               ParticlesAnimator& particlesAnimator,
                               const shell::CommonAnimationParameters& animationParameters, ui::IUiCamera& uiCamera,
                               IWheelModel& wheelModel, session::SessionService& sessionService)
        : BaseRewardPopupController(profileModel, windowManager, particlesAnimator, animationParameters, uiCamera),
          _wheelModel(wheelModel), _sessionService(sessionService) {}

    // The prize of the winning sector: its gold, none for a discount sector or without data.
    static std::vector<net::Prize> PrizeOf(const WheelDataPtr& data);

protected:
    void OnInitialize() override;
    void OnClaim() override;
    void OnRelease() override;

private:
    IWheelModel& _wheelModel;
    session::SessionService& _sessionService;
};

} // namespace cardroom::economy
