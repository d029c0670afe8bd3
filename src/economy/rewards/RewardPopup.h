#pragma once

#include <string>

#include "economy/rewards/RewardItemView.h"
#include "economy/rewards/RewardPopupAnimator.h"
#include "engine/scenegraph/Event.h"
#include "ui/BaseView.h"

namespace cardroom::engine {
class Button;
class RectTransform;
} // namespace cardroom::engine

namespace cardroom::economy {

// The pop-up of every prize granted outside a match: a chest, one prize object per currency and the claim
// button. References "goldReward", "silverReward", "crystalReward", "xpReward" (each with a "Value" text and
// an "Icon" child) and "claimButton". The claim button is hooked when the listeners are added; it ends with
// the view's nodes.
class RewardPopup : public ui::BaseView<RewardPopupAnimator> {
public:
    engine::Event<> OnClaimButtonClick;

    void SetGoldsActive(bool isActive) { _golds.SetActive(isActive); }
    void SetSilversActive(bool isActive) { _silvers.SetActive(isActive); }
    void SetCrystalsActive(bool isActive) { _crystals.SetActive(isActive); }
    void SetXpsActive(bool isActive) { _xps.SetActive(isActive); }
    void SetGoldsText(const std::string& text) { _golds.SetRewardValue(text); }
    void SetSilversText(const std::string& text) { _silvers.SetRewardValue(text); }
    void SetCrystalsText(const std::string& text) { _crystals.SetRewardValue(text); }
    void SetXpsText(const std::string& text) { _xps.SetRewardValue(text); }
    engine::RectTransform* GoldIconTransform() const { return _golds.IconTransform(); }
    engine::RectTransform* SilverIconTransform() const { return _silvers.IconTransform(); }
    engine::RectTransform* CrystalIconTransform() const { return _crystals.IconTransform(); }
    engine::RectTransform* XpIconTransform() const { return _xps.IconTransform(); }

    void SetClaimButtonInteractable(bool isInteractable);

    // The prize object of a currency ("gold", "silver", "crystal", "xp"); an empty holder for another type.
    const RewardItemView& Reward(const std::string& type) const;

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    RewardItemView _golds;
    RewardItemView _silvers;
    RewardItemView _crystals;
    RewardItemView _xps;
    engine::Button* _claimButton = nullptr;
};

} // namespace cardroom::economy
