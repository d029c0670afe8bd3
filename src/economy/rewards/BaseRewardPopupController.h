#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "economy/rewards/ParticlesAnimator.h"
#include "economy/rewards/RewardClaimAnimation.h"
#include "economy/rewards/RewardPopup.h"
#include "engine/reactive/Subscription.h"
#include "engine/tween/Sequence.h"
#include "net/responses/Prize.h"
#include "session/IProfileModel.h"
#include "shell/CommonAnimationParameters.h"
#include "ui/BaseViewController.h"
#include "ui/IUiCamera.h"
#include "ui/IWindowManager.h"

namespace cardroom::economy {

// What every reward pop-up shares. A subclass, reached through the window manager as its own controller type
// with the RewardPopup view, calls the base's OnInitialize and then ShowPrizes with what the server granted;
// its OnClaim calls ClaimPrizes with what follows the claim (closing the pop-up, at least). A subclass that
// overrides OnRelease calls the base's.
//
// The prizes shown and claimed are the server's grant less what cannot be shown (ShowablePrizes: an unknown
// type or a negative amount is logged and left out). A claim counts each prize of an amount above 0 into the
// profile, one after another, while its particles fly to the HUD (RewardClaimAnimation); a prize of 0 gets no
// view and no step. A second press while a claim runs is ignored.
class BaseRewardPopupController : public ui::BaseViewController<RewardPopup> {
public:
    BaseRewardPopupController(session::IProfileModel& profileModel, ui::IWindowManager& windowManager,
                              ParticlesAnimator& particlesAnimator,
                              const shell::CommonAnimationParameters& animationParameters, ui::IUiCamera& uiCamera);

    // World positions of the pop-up's icons (the particles' starts).
    glm::vec3 GoldIconPosition() const;
    glm::vec3 SilverIconPosition() const;
    glm::vec3 CrystalIconPosition() const;
    glm::vec3 XpIconPosition() const;

    // What this opening shows, after the filter.
    const std::vector<net::Prize>& ShownPrizes() const { return _prizes; }
    bool IsClaiming() const { return _isClaiming; }

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override {}

    // The subclass's claim, on the claim button.
    virtual void OnClaim() = 0;

    // Filters the grant, shows a view for each currency with a prize above 0 and hands the prize types to the
    // animator.
    void ShowPrizes(const std::vector<net::Prize>& granted);
    // The claim of the shown prizes in their order; `then` runs when the last particle has landed.
    void ClaimPrizes(std::function<void()> then);

    void EnableSuitableRewardViews(const std::vector<net::Prize>& rewards);
    void SetAllRewardTypesForAnimator(const std::vector<net::Prize>& rewards);
    // One prize's step; a type other than the four raises "There is no RewardType: <type>".
    engine::Sequence GetRewardTweenForRewardType(const net::Prize& prize);

    session::IProfileModel& _profileModel;
    ui::IWindowManager& _windowManager;
    ParticlesAnimator& _particlesAnimator;
    const shell::CommonAnimationParameters& _animationParameters;

private:
    glm::vec3 WorldCentre(const engine::RectTransform* rect) const;
    glm::vec3 IconPosition(const std::string& type) const;

    ui::IUiCamera& _uiCamera;
    RewardClaimAnimation _claimAnimation;
    std::vector<net::Prize> _prizes;
    engine::Sequence _claim;
    bool _isClaiming = false;
    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::economy
