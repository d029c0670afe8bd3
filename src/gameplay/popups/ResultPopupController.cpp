/*
 * Fills the result view from the game's end data, then runs everything after opening from one
 * tween sequence. OnInitialize and PlayRewards each read the end data afresh and tolerate its
 * absence. The sequence's last step starts the closing of the HUD and the pop-up, so killing
 * _rewards before then stops the closing as well as the counting. OnRelease ends the sequence and
 * the deal subscription because both call back into this controller and its view.
 */
#include "gameplay/popups/ResultPopupController.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Node.h"
#include "engine/tween/Sequence.h"
#include "gameplay/GameplayHud.h"
#include "gameplay/popups/StayOrLeavePopupController.h"
#include "match/DealVerifier.h"
#include "match/IGameplayModel.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "session/IProfileModel.h"
#include "shell/CommonAnimationParameters.h"

namespace cardroom::gameplay {

namespace {

// Counts a profile currency up by `amount` over `duration`, linearly.
engine::Tween CountUp(engine::ReactiveProperty<std::int32_t>& currency, std::int32_t amount, float duration) {
    // The target is fixed when the tween is built: 100 gold and a prize of 50 give the absolute
    // value 150, hence no relative mode. The currency is captured by reference and must outlive
    // the tween.
    return engine::Tween::To([&currency] { return currency.Value(); },
                             [&currency](std::int32_t value) { currency.SetValue(value); },
                             currency.Value() + amount, duration)
        .SetRelative(false)
        .SetEase(engine::Ease::Linear);
}

} // namespace

ResultPopupController::ResultPopupController(match::IGameplayModel& model, ui::IWindowManager& windows,
                                             session::IProfileModel& profile,
                                             const shell::CommonAnimationParameters& parameters,
                                             GameplayHud& hud, economy::ParticlesAnimator& particles,
                                             ui::IUiCamera& uiCamera)
    : _model(model), _windows(windows), _profile(profile), _parameters(parameters), _hud(hud),
      _particles(particles), _uiCamera(uiCamera) {
}

glm::vec3 ResultPopupController::IconCentre(const engine::Node& icon) const {
    const auto* rect = icon.GetComponent<engine::RectTransform>();
    // Without a RectTransform there are no corners to average, so the node's own position serves.
    if (rect == nullptr) {
        return icon.Position();
    }
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre: (100, 200) and (140,
    // 260) give (120, 230).
    const auto corners = rect->WorldCorners();
    return _uiCamera.ScreenToWorldPosition((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
}

void ResultPopupController::OnInitialize() {
    // Subscribed ahead of the early return, so the deal's mark is followed even without end data.
    _dealCheck = _model.DealCheck().Subscribe([this](match::DealVerification check) { _view->SetDealCheck(check); });
    const match::GameEndDataPtr end = _model.GameEndData().Value();
    if (!end) {
        return;
    }
    _view->SetWonTitleActive(end->isWinner);
    _view->SetLostTitleActive(!end->isWinner);
    _view->HideAllPlaceImages();
    _view->SetPlaceImageActive(end->position);
    const auto& prize = end->prize;
    _view->SetGoldRewardViewActive(prize.gold > 0);
    if (prize.gold > 0) {
        _view->SetGoldRewardValue(std::to_string(prize.gold));
    }
    _view->SetSilverRewardViewActive(prize.HasSilver());
    // The silver and xp values are dereferenced only behind HasSilver and HasXp; gold is a plain
    // number, and 0 hides its reward.
    if (prize.HasSilver()) {
        _view->SetSilverRewardValue(std::to_string(*prize.silver));
    }
    _view->SetXpRewardViewActive(prize.HasXp());
    if (prize.HasXp()) {
        _view->SetXpRewardValue(std::to_string(*prize.xp));
    }
}

void ResultPopupController::ShowView(ui::ViewCallback callback) {
    ui::BaseViewController<ResultPopup>::ShowView([this, callback = std::move(callback)] {
        if (callback) {
            callback();
        }
        PlayRewards();
    });
}

void ResultPopupController::PlayRewards() {
    _rewards.Kill();
    const match::GameEndDataPtr end = _model.GameEndData().Value();
    const float duration = _parameters.CurrenciesAnimationDuration();
    engine::Sequence sequence = engine::Sequence::Create();
    // Append puts a step after the previous ones, and Join runs one beside the step just appended.
    // With all three rewards and a duration of 1 s, gold starts at 0.5 s, silver at 1.5 s and xp
    // at 2.5 s, provided that no joined animation outlasts the count.
    sequence.AppendInterval(RewardDelaySeconds);
    ResultPopupAnimator* animator = _view->Animator();
    if (end && end->prize.gold > 0) {
        sequence.Append(CountUp(_profile.Gold(), end->prize.gold, duration));
        sequence.Join(_particles.AnimateGoldsToHud(IconCentre(_view->GoldIconTransform()), duration));
        if (animator != nullptr) {
            sequence.Join(animator->PlayGoldsTextSubtractionAnimation(duration, engine::Ease::Linear));
        }
    }
    if (end && end->prize.HasSilver()) {
        sequence.Append(CountUp(_profile.Silver(), *end->prize.silver, duration));
        sequence.Join(_particles.AnimateSilversToHud(IconCentre(_view->SilverIconTransform()), duration));
        if (animator != nullptr) {
            sequence.Join(animator->PlaySilversTextSubtractionAnimation(duration, engine::Ease::Linear));
        }
    }
    if (end && end->prize.HasXp()) {
        sequence.Append(CountUp(_profile.Xp(), *end->prize.xp, duration));
        sequence.Join(_particles.AnimateXpsToHud(IconCentre(_view->XpIconTransform()), duration));
        if (animator != nullptr) {
            sequence.Join(animator->PlayXpsSubtractionAnimation(duration, engine::Ease::Linear));
        }
    }
    // Added whatever the prizes are, so without rewards the pop-up still starts closing after the
    // delay.
    sequence.AppendCallback([this] { OnRewardsDone(); });
    _rewards = sequence;
}

void ResultPopupController::OnRewardsDone() {
    _hud.Close([this] {
        _windows.Close(ui::ViewType::Popup, [this] {
            // Asked only after both have closed, so a match that ends meanwhile brings no choice.
            if (!_model.IsGameEnded()) {
                _windows.Open<StayOrLeavePopupController>();
            }
        });
    });
}

void ResultPopupController::OnRelease() {
    _dealCheck.Dispose();
    _rewards.Kill();
    _view->HideAllPlaceImages();
    _view->SetGoldRewardViewActive(false);
    _view->SetSilverRewardViewActive(false);
    _view->SetXpRewardViewActive(false);
}

} // namespace cardroom::gameplay
