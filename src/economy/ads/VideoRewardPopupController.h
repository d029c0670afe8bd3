#pragma once

#include "economy/ads/AdsModel.h"
#include "economy/ads/AdsService.h"
#include "economy/rewards/BaseRewardPopupController.h"

namespace cardroom::economy {

// The reward pop-up of a watched video: it shows the prizes the server granted for it (the ads model's
// Reward); the claim counts them into the HUD, then asks the server for the video's new cooldown (the
// store's watch item takes it) and closes. Released, the pop-up forgets the prizes.
class VideoRewardPopupController final : public BaseRewardPopupController {
public:
    CARDROOM_INJECT(session::IProfileModel&, ui::IWindowManager&, ParticlesAnimator&,
                    const shell::CommonAnimationParameters&, ui::IUiCamera&, AdsService&, AdsModel&);
    VideoRewardPopupController(session::IProfileModel& profile, ui::IWindowManager& windowManager,
                               ParticlesAnimator& particles, const shell::CommonAnimationParameters& parameters,
                               ui::IUiCamera& uiCamera, AdsService& adsService, AdsModel& adsModel)
        : BaseRewardPopupController(profile, windowManager, particles, parameters, uiCamera),
          _adsService(adsService), _adsModel(adsModel) {}

protected:
    void OnInitialize() override;
    void OnClaim() override;
    void OnRelease() override;

private:
    AdsService& _adsService;
    AdsModel& _adsModel;
};

} // namespace cardroom::economy
