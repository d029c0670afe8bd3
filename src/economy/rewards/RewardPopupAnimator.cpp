/*
 * Builds the sequences that bring the reward pop-up in and take it away. Configure reads the
 * entries in a deferred callback, which has to run before the first Show. Show resets everything
 * to its starting state and then chains the chest, the listed prizes and the claim button; Hide
 * reverses this and empties RewardsToShow as its last step. Both read that list while building, so
 * it must be filled before each Show and left alone until Hide has been called.
 */
#include "economy/rewards/RewardPopupAnimator.h"

#include <algorithm>

#include "economy/rewards/ChestAnimation.h"
#include "economy/rewards/RewardType.h"
#include "ui/animation/EntryValues.h"

namespace cardroom::economy {

namespace {
// Paired by index with TYPES. This order, not that of RewardsToShow, decides which prize appears
// first.
constexpr std::array<const char*, 4> PREFIXES{"golds", "silvers", "crystals", "xps"};
constexpr std::array<const char*, 4> TYPES{RewardType::Gold, RewardType::Silver, RewardType::Crystal, RewardType::Xp};
} // namespace

void RewardPopupAnimator::Configure(engine::ComponentBuildContext& context) {
    _chestOpenDelay = context.Float("chestOpenDelay", _chestOpenDelay);
    _rewardTextsDefaultScale = context.Vec3("rewardTextsDefaultScale", _rewardTextsDefaultScale);
    context.Later([this](engine::ComponentBuildContext& later) {
        using ui::EntryValues;
        _chestBottomToTopEntry = ui::AnchoredPositionEntry::Read(EntryValues(later, "chestBottomToTopEntry"));
        _chestToLeftEntry = ui::AnchoredPositionEntry::Read(EntryValues(later, "chestToLeftEntry"));
        _chestLeftToCenterEntry = ui::AnchoredPositionEntry::Read(EntryValues(later, "chestLeftToCenterEntry"));
        _chestTopToBottomEntry = ui::AnchoredPositionEntry::Read(EntryValues(later, "chestTopToBottomEntry"));
        _chest = later.OptionalRefComponent<ChestAnimation>("chest");
        for (std::size_t c = 0; c < PREFIXES.size(); ++c) {
            // Completes the template keys: "golds" gives "goldsRewardShowEntry",
            // "goldsTextSubtractionEntry" and so on.
            const std::string prefix = PREFIXES[c];
            Currency& currency = _currencies[c];
            currency.type = TYPES[c];
            currency.rewardShow = ui::ScaleWIthPunchEntry::Read(EntryValues(later, prefix + "RewardShowEntry"));
            currency.rewardHide = ui::ScaleWIthPunchEntry::Read(EntryValues(later, prefix + "RewardHideEntry"));
            currency.textShow = ui::ScaleWIthPunchEntry::Read(EntryValues(later, prefix + "TextShowEntry"));
            currency.textSubtraction = ui::IntTextEntry::Read(EntryValues(later, prefix + "TextSubtractionEntry"));
        }
        _claimButtonShowEntry = ui::ScaleWIthPunchEntry::Read(EntryValues(later, "claimButtonShowEntry"));
        _claimButtonHideEntry = ui::ScaleWIthPunchEntry::Read(EntryValues(later, "claimButtonHideEntry"));
    });
}

// Only membership counts, so a type listed twice is still shown once.
bool RewardPopupAnimator::Shows(const std::string& type) const {
    return std::find(RewardsToShow.begin(), RewardsToShow.end(), type) != RewardsToShow.end();
}

// Depends on whether the type has a text, not on RewardsToShow. The pointer leads into this
// animator's own entries and lasts as long as they do.
const ui::IntTextEntry* RewardPopupAnimator::TextSubtractionEntry(const std::string& type) const {
    for (const Currency& currency : _currencies) {
        if (currency.type == type && currency.textSubtraction._text != nullptr) {
            return &currency.textSubtraction;
        }
    }
    return nullptr;
}

// Where a show starts from: the chest below the screen and closed, prizes, texts and the claim button shrunk.
void RewardPopupAnimator::PutAtRest() {
    // The end position of Hide's last move doubles as the starting position of the next show.
    _chestTopToBottomEntry.SetAnchoredPosition(_chestTopToBottomEntry.ToPosition());
    if (_chest != nullptr) {
        // The track is cleared before the pose is applied, as an animation left on it could
        // otherwise carry on over the pose.
        _chest->Skeleton().ClearTrack(0);
        _chest->ApplyPose("", 0.0f);
    }
    // All four currencies are shrunk, not just the listed ones, so a prize that is not in
    // RewardsToShow stays at zero size throughout the show.
    for (const Currency& currency : _currencies) {
        currency.rewardShow.SetScale({0.0f, 0.0f, 1.0f});
        currency.textShow.SetScale(_rewardTextsDefaultScale);
    }
    _claimButtonShowEntry.SetScale({0.0f, 0.0f, 1.0f});
}

void RewardPopupAnimator::Show(ui::ViewCallback callback) {
    PutAtRest();
    ChestAnimation* chest = _chest;
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.Append(_chestBottomToTopEntry.GetTween());
    sequence.AppendInterval(_chestOpenDelay);
    sequence.AppendCallback([chest] {
        if (chest != nullptr) {
            chest->Play(ChestAnimation::OPEN);
        }
    });
    // Playing the chest does not hold up the sequence, so this interval waits for the length of
    // the opening before idle replaces it. Without a chest the wait is 0.
    sequence.AppendInterval(_chest != nullptr ? _chest->Skeleton().GetDuration(ChestAnimation::OPEN) : 0.0f);
    sequence.AppendCallback([chest] {
        if (chest != nullptr) {
            chest->Play(ChestAnimation::IDLE);
        }
    });
    sequence.Append(_chestToLeftEntry.GetTween());
    for (const Currency& currency : _currencies) {
        if (!Shows(currency.type)) {
            continue;
        }
        // The punch starts with the step before it: the chest's move, or the previous prize's settling.
        sequence.Join(currency.rewardShow.GetPunchTween());
        // With gold and xp listed, gold's punch runs with the chest's move, gold's settling with
        // its text and xp's punch, and then xp's settling with its own text.
        sequence.Append(currency.rewardShow.GetFinalTween());
        sequence.Join(currency.textShow.GetSequence());
    }
    // Comes last, so the button appears once the prizes have settled, or right after the chest's
    // move if none is listed.
    sequence.Append(_claimButtonShowEntry.GetSequence());
    PlayAnimation(sequence, std::move(callback));
}

void RewardPopupAnimator::Hide(ui::ViewCallback callback) {
    _claimButtonHideEntry.GetSequence();
    if (_chest != nullptr) {
        _chest->Play(ChestAnimation::CLOSE);
    }
    engine::Sequence sequence = engine::Sequence::Create();
    // The chest is already closing, started directly above; the interval keeps its return to the
    // centre from starting before the lid is shut.
    sequence.AppendInterval(_chest != nullptr ? _chest->Skeleton().GetDuration(ChestAnimation::CLOSE) : 0.0f);
    for (const Currency& currency : _currencies) {
        if (Shows(currency.type)) {
            // Inserted at 0 so that the prizes shrink together while the chest closes, not one
            // after another.
            sequence.Insert(0.0f, currency.rewardHide.GetSequence());
        }
    }
    sequence.Append(_chestLeftToCenterEntry.GetTween());
    sequence.AppendInterval(_chestOpenDelay);
    sequence.Append(_chestTopToBottomEntry.GetTween());
    sequence.AppendCallback([this] {
        // Cleared only at the end of the sequence, so types added for the next show while this one
        // is still hiding would be lost.
        RewardsToShow.clear();
        for (const Currency& currency : _currencies) {
            currency.textShow.SetScale(_rewardTextsDefaultScale);
        }
    });
    PlayAnimation(sequence, std::move(callback));
}

} // namespace cardroom::economy
