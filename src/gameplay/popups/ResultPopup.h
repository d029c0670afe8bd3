#pragma once

#include "engine/tween/Tween.h"
#include "ui/BaseView.h"
#include "ui/animation/BasePopupAnimator.h"
#include "ui/animation/IntTextEntry.h"

#include <string>
#include <vector>

namespace cardroom::match {
enum class DealVerification;
}

namespace cardroom::engine {
class Node;
class Text;
} // namespace cardroom::engine

namespace cardroom::gameplay {

// The standard pop-up movement and the reward numbers counting down to nothing while the rewards fly to the
// player's currencies. References "goldText", "silverText", "xpText" (Texts).
class ResultPopupAnimator : public ui::BasePopupAnimator {
public:
    // Each counts the shown number down to 0 over `duration` with `ease`, then empties the text.
    engine::Tween PlayGoldsTextSubtractionAnimation(float duration, engine::Ease ease);
    engine::Tween PlaySilversTextSubtractionAnimation(float duration, engine::Ease ease);
    engine::Tween PlayXpsSubtractionAnimation(float duration, engine::Ease ease);

    void Configure(engine::ComponentBuildContext& context) override;

private:
    static engine::Tween CountDown(const ui::IntTextEntry& entry, float duration, engine::Ease ease);

    ui::IntTextEntry _gold;
    ui::IntTextEntry _silver;
    ui::IntTextEntry _xp;
};

// How this player's game ended: the won or lost title, the place badge and the rewards. References
// "wonTitle", "lostTitle", "places[i]" (one node per place, place 1 first), "goldReward", "silverReward",
// "xpReward" (reward items: an icon "Icon" and a number text "Value" below each), "extras" (optional: a
// container where further marks of the result may be placed), and optionally "dealVerified", "dealFailed",
// "dealPending" (the marks of the client's check of the deal the server committed to).
class ResultPopup : public ui::BaseView<ResultPopupAnimator> {
public:
    void SetWonTitleActive(bool isActive);
    void SetLostTitleActive(bool isActive);
    // Shows the badge of `place` (1 = first); a place without a badge shows none.
    void SetPlaceImageActive(int place);
    void HideAllPlaceImages();
    void SetGoldRewardViewActive(bool isActive);
    void SetSilverRewardViewActive(bool isActive);
    void SetXpRewardViewActive(bool isActive);
    void SetGoldRewardValue(const std::string& text);
    void SetSilverRewardValue(const std::string& text);
    void SetXpRewardValue(const std::string& text);
    engine::Node& GoldIconTransform() const;
    engine::Node& SilverIconTransform() const;
    engine::Node& XpIconTransform() const;
    engine::Node* Extras() const { return _extras; }
    // The mark of the deal's check: verified, failed (a warning) or still waiting for the match's end; none
    // when the server committed to no deal.
    void SetDealCheck(match::DealVerification check);
    // The mark shown ("" when none is): "verified", "failed" or "pending".
    std::string ShownDealCheck() const;

    // What the pop-up shows (tests and screenshots).
    bool IsWonTitleActive() const;
    bool IsLostTitleActive() const;
    int ShownPlace() const;
    bool IsGoldRewardActive() const;
    bool IsSilverRewardActive() const;
    bool IsXpRewardActive() const;
    const std::string& GoldRewardValue() const;

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;

private:
    static engine::Text& ValueOf(engine::Node& reward);
    static engine::Node& IconOf(engine::Node& reward);

    engine::Node* _wonTitle = nullptr;
    engine::Node* _lostTitle = nullptr;
    std::vector<engine::Node*> _placeImages;
    engine::Node* _goldReward = nullptr;
    engine::Node* _silverReward = nullptr;
    engine::Node* _xpReward = nullptr;
    engine::Node* _extras = nullptr;
    engine::Node* _dealVerified = nullptr;
    engine::Node* _dealFailed = nullptr;
    engine::Node* _dealPending = nullptr;
};

} // namespace cardroom::gameplay
