#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/Sequence.h"
#include "ui/BaseViewAnimator.h"
#include "ui/animation/AnchoredPositionEntry.h"
#include "ui/animation/IntTextEntry.h"
#include "ui/animation/ScaleWIthPunchEntry.h"
#include "ui/animation/SkeletalAnimationEntry.h"

namespace cardroom::economy {

class ChestAnimation;

// The reward pop-up's animation. Show: the chest rises, waits, opens, and moves to the left while the prizes
// of RewardsToShow (gold, silver, crystal, xp, in that order) punch in one after another with their amounts;
// then the claim button. Hide: the claim button and the chest close at once, the prizes shrink away, the
// chest comes back to the centre and drops out; RewardsToShow is emptied.
//
// Template values and references (each entry's reference is its target): "chestBottomToTopEntry",
// "chestToLeftEntry", "chestLeftToCenterEntry", "chestTopToBottomEntry" (anchored positions of the chest);
// "chest" (the ChestAnimation, whose "open", "idle" and "close" animations are played); for each of
// "golds", "silvers", "crystals", "xps": "<c>RewardShowEntry", "<c>RewardHideEntry", "<c>TextShowEntry"
// (scales with a punch) and "<c>TextSubtractionEntry" (the amount text counted down by a claim);
// "claimButtonShowEntry", "claimButtonHideEntry"; "chestOpenDelay" (0.1 s), "rewardTextsDefaultScale"
// ([0, 0, 1]).
class RewardPopupAnimator : public ui::BaseViewAnimator {
public:
    // Prize types, in the order the controller gives them, before the pop-up shows.
    std::vector<std::string> RewardsToShow;

    void Show(ui::ViewCallback callback) override;
    void Hide(ui::ViewCallback callback) override;

    // The amount text of a prize type that a claim counts down; null for a type the pop-up does not show.
    const ui::IntTextEntry* TextSubtractionEntry(const std::string& type) const;

    void Configure(engine::ComponentBuildContext& context) override;

private:
    struct Currency {
        std::string type;
        ui::ScaleWIthPunchEntry rewardShow;
        ui::ScaleWIthPunchEntry rewardHide;
        ui::ScaleWIthPunchEntry textShow;
        ui::IntTextEntry textSubtraction;
    };
    bool Shows(const std::string& type) const;
    void PutAtRest();

    ui::AnchoredPositionEntry _chestBottomToTopEntry;
    ui::AnchoredPositionEntry _chestToLeftEntry;
    ui::AnchoredPositionEntry _chestLeftToCenterEntry;
    ui::AnchoredPositionEntry _chestTopToBottomEntry;
    ChestAnimation* _chest = nullptr;
    ui::SkeletalAnimationEntry _chestOpenEntry;
    ui::SkeletalAnimationEntry _chestIdleEntry;
    ui::SkeletalAnimationEntry _chestCloseEntry;
    std::array<Currency, 4> _currencies;
    ui::ScaleWIthPunchEntry _claimButtonShowEntry;
    ui::ScaleWIthPunchEntry _claimButtonHideEntry;
    float _chestOpenDelay = 0.1f;
    glm::vec3 _rewardTextsDefaultScale{0.0f, 0.0f, 1.0f};
};

} // namespace cardroom::economy
