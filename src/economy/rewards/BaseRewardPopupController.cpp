/*
 * Shows the granted prizes on a reward pop-up and plays their claim as one sequence of tweens.
 * ShowPrizes stores the filtered grant, and the views, the animator and ClaimPrizes all work from
 * that same list, so it has to run before a claim. The claiming flag and the button's state change
 * together, and OnRelease undoes the opening by dropping subscriptions, the running claim and the
 * prizes.
 */
#include "economy/rewards/BaseRewardPopupController.h"

#include <algorithm>

#include "economy/rewards/RewardType.h"
#include "engine/canvas/RectTransform.h"
#include "ui/Listen.h"

namespace cardroom::economy {

BaseRewardPopupController::BaseRewardPopupController(session::IProfileModel& profileModel,
                                                     ui::IWindowManager& windowManager,
                                                     ParticlesAnimator& particlesAnimator,
                                                     const shell::CommonAnimationParameters& animationParameters,
                                                     ui::IUiCamera& uiCamera)
    : _profileModel(profileModel), _windowManager(windowManager), _particlesAnimator(particlesAnimator),
      _animationParameters(animationParameters), _uiCamera(uiCamera),
      _claimAnimation(profileModel, particlesAnimator, animationParameters) {
}

void BaseRewardPopupController::OnInitialize() {
    // Subclasses call this before ShowPrizes; in the other order the clear below would discard the
    // prizes just stored.
    _isClaiming = false;
    _prizes.clear();
    _view->SetClaimButtonInteractable(true);
    _subscriptions += ui::Listen(_view->OnClaimButtonClick, [this] {
        // Tested before OnClaim, so a subclass's own claim work is not started twice; ClaimPrizes
        // tests again for callers that do not come from the button.
        if (!_isClaiming) {
            OnClaim();
        }
    });
}

void BaseRewardPopupController::OnRelease() {
    _subscriptions.Dispose();
    // The sequence is kept in a member for this: a claim still running is ended along with the
    // opening.
    _claim.Kill();
    _isClaiming = false;
    _prizes.clear();
}

void BaseRewardPopupController::ShowPrizes(const std::vector<net::Prize>& granted) {
    _prizes = ShowablePrizes(granted);
    EnableSuitableRewardViews(_prizes);
    SetAllRewardTypesForAnimator(_prizes);
}

void BaseRewardPopupController::ClaimPrizes(std::function<void()> then) {
    if (_isClaiming) {
        return;
    }
    _isClaiming = true;
    _view->SetClaimButtonInteractable(false);
    engine::Sequence claim = engine::Sequence::Create();
    for (const net::Prize& prize : _prizes) {
        // The same limit as in EnableSuitableRewardViews, so a prize without a view gets no step
        // either.
        if (prize.amount > 0) {
            claim.Append(GetRewardTweenForRewardType(prize));
        }
    }
    // Appended last, so it follows every prize's step. With no prize above 0 the sequence holds
    // just this callback, and the pop-up can still go on to close.
    claim.AppendCallback([then = std::move(then)] {
        if (then) {
            then();
        }
    });
    _claim = claim;
}

void BaseRewardPopupController::EnableSuitableRewardViews(const std::vector<net::Prize>& rewards) {
    // Goes through the four types rather than the prizes, so a currency missing from this grant is
    // switched off explicitly. With a grant of 50 gold alone, gold shows "50" and the other three
    // are hidden.
    for (const char* type : {RewardType::Gold, RewardType::Silver, RewardType::Crystal, RewardType::Xp}) {
        const RewardItemView& view = _view->Reward(type);
        auto found = std::find_if(rewards.begin(), rewards.end(), [type](const net::Prize& p) { return p.type == type; });
        const bool shown = found != rewards.end() && found->amount > 0;
        view.SetActive(shown);
        if (shown) {
            view.SetRewardValue(std::to_string(found->amount));
        }
    }
}

void BaseRewardPopupController::SetAllRewardTypesForAnimator(const std::vector<net::Prize>& rewards) {
    RewardPopupAnimator* animator = _view->Animator();
    // The view may have no animator; the prizes can then still be shown and claimed.
    if (animator == nullptr) {
        return;
    }
    for (const net::Prize& prize : rewards) {
        animator->RewardsToShow.push_back(prize.type);
    }
}

engine::Sequence BaseRewardPopupController::GetRewardTweenForRewardType(const net::Prize& prize) {
    RewardPopupAnimator* animator = _view->Animator();
    // Without an animator the step is built with a null text entry.
    return _claimAnimation.GetRewardTweenForRewardType(prize, IconPosition(prize.type),
                                                       animator != nullptr ? animator->TextSubtractionEntry(prize.type)
                                                                           : nullptr);
}

glm::vec3 BaseRewardPopupController::WorldCentre(const engine::RectTransform* rect) const {
    // An icon the view does not have yields the world origin as the particles' start.
    if (rect == nullptr) {
        return glm::vec3(0.0f);
    }
    const auto corners = rect->WorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 200) and
    // (300, 260) give (200, 230). Depth is dropped because the camera converts a screen point.
    return _uiCamera.ScreenToWorldPosition((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
}

glm::vec3 BaseRewardPopupController::IconPosition(const std::string& type) const {
    if (type == RewardType::Gold) {
        return GoldIconPosition();
    }
    if (type == RewardType::Silver) {
        return SilverIconPosition();
    }
    if (type == RewardType::Crystal) {
        return CrystalIconPosition();
    }
    if (type == RewardType::Xp) {
        return XpIconPosition();
    }
    // A type without an icon still gets a position, which leaves it to the claim animation to
    // reject the type.
    return glm::vec3(0.0f);
}

glm::vec3 BaseRewardPopupController::GoldIconPosition() const { return WorldCentre(_view->GoldIconTransform()); }
glm::vec3 BaseRewardPopupController::SilverIconPosition() const { return WorldCentre(_view->SilverIconTransform()); }
glm::vec3 BaseRewardPopupController::CrystalIconPosition() const { return WorldCentre(_view->CrystalIconTransform()); }
glm::vec3 BaseRewardPopupController::XpIconPosition() const { return WorldCentre(_view->XpIconTransform()); }

} // namespace cardroom::economy
