/*
 * Shows the outcome of a game: title, place, rewards and the mark of the deal check, and can count
 * the reward numbers down to nothing. ConfigureView collects the nodes once, and the setters then
 * switch them or write their text. The state is kept in the nodes themselves, so the query methods
 * read it back from there instead of from a copy. Titles and rewards are required, while the
 * places, the deal marks and the animator's texts may be absent.
 */
#include "gameplay/popups/ResultPopup.h"

#include "match/DealVerifier.h"

#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"

#include <stdexcept>

namespace cardroom::gameplay {

void ResultPopupAnimator::Configure(engine::ComponentBuildContext& context) {
    ui::BasePopupAnimator::Configure(context);
    context.Later([this](engine::ComponentBuildContext& later) {
        _gold._text = later.OptionalRefComponent<engine::Text>("goldText");
        _silver._text = later.OptionalRefComponent<engine::Text>("silverText");
        _xp._text = later.OptionalRefComponent<engine::Text>("xpText");
    });
}

engine::Tween ResultPopupAnimator::CountDown(const ui::IntTextEntry& entry, float duration, engine::Ease ease) {
    // With no text there is still a tween of the same length that does nothing, so a caller can
    // chain it or wait for it as usual.
    if (entry._text == nullptr) {
        return engine::Tween::Value(0.0f, 1.0f, duration, [](float) {});
    }
    engine::Text* text = entry._text;
    // Counts to 0 and then empties the text, so no 0 stays behind. The pointer is copied because
    // the entry is only a reference here and need not outlive the tween.
    return entry.TweenTo(0, duration, ease).OnComplete([text] { text->SetText(""); });
}

engine::Tween ResultPopupAnimator::PlayGoldsTextSubtractionAnimation(float duration, engine::Ease ease) {
    return CountDown(_gold, duration, ease);
}

engine::Tween ResultPopupAnimator::PlaySilversTextSubtractionAnimation(float duration, engine::Ease ease) {
    return CountDown(_silver, duration, ease);
}

engine::Tween ResultPopupAnimator::PlayXpsSubtractionAnimation(float duration, engine::Ease ease) {
    return CountDown(_xp, duration, ease);
}

void ResultPopup::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _wonTitle = &later.Ref("wonTitle");
        _lostTitle = &later.Ref("lostTitle");
        for (int i = 0;; ++i) {
            engine::Node* place = later.OptionalRef("places[" + std::to_string(i) + "]");
            if (place == nullptr) {
                break;
            }
            _placeImages.push_back(place);
        }
        _goldReward = &later.Ref("goldReward");
        _silverReward = &later.Ref("silverReward");
        _xpReward = &later.Ref("xpReward");
        _extras = later.OptionalRef("extras");
        _dealVerified = later.OptionalRef("dealVerified");
        _dealFailed = later.OptionalRef("dealFailed");
        _dealPending = later.OptionalRef("dealPending");
        // The results are not needed: a reward without a Value text throws here, while the view is
        // being set up, and not later when a result is to be shown.
        ValueOf(*_goldReward);
        ValueOf(*_silverReward);
        ValueOf(*_xpReward);
    });
}

void ResultPopup::SetDealCheck(match::DealVerification check) {
    const auto show = [](engine::Node* mark, bool isShown) {
        if (mark != nullptr) {
            mark->SetActive(isShown);
        }
    };
    // At most one mark is on, because each is switched by its own comparison; a value that matches
    // none hides all three.
    show(_dealVerified, check == match::DealVerification::Verified);
    show(_dealFailed, check == match::DealVerification::Failed);
    show(_dealPending, check == match::DealVerification::Pending);
}

std::string ResultPopup::ShownDealCheck() const {
    const auto shown = [](engine::Node* mark) { return mark != nullptr && mark->ActiveSelf(); };
    // Empty when no mark is on, which is also the case when the mark for the last check was not
    // configured.
    return shown(_dealVerified) ? "verified" : shown(_dealFailed) ? "failed" : shown(_dealPending) ? "pending" : "";
}

engine::Text& ResultPopup::ValueOf(engine::Node& reward) {
    engine::Node* value = reward.Find("Value");
    engine::Text* text = value != nullptr ? value->GetComponent<engine::Text>() : nullptr;
    // Covers both a missing Value node and one without a Text; the path in the message tells which
    // reward is meant.
    if (text == nullptr) {
        throw std::logic_error("The reward item \"" + reward.Path() + "\" has no Value text.");
    }
    return *text;
}

engine::Node& ResultPopup::IconOf(engine::Node& reward) {
    engine::Node* icon = reward.Find("Icon");
    // Falls back to the reward itself, so callers get a node even without an Icon.
    return icon != nullptr ? *icon : reward;
}

void ResultPopup::SetWonTitleActive(bool isActive) {
    _wonTitle->SetActive(isActive);
}

void ResultPopup::SetLostTitleActive(bool isActive) {
    _lostTitle->SetActive(isActive);
}

void ResultPopup::SetPlaceImageActive(int place) {
    // Places count from 1: place 3 is index 2, and with three images 0 or 4 changes nothing. The
    // other images are left as they are, so HideAllPlaceImages has to come first when the place
    // changes.
    if (place >= 1 && static_cast<std::size_t>(place) <= _placeImages.size()) {
        _placeImages[static_cast<std::size_t>(place - 1)]->SetActive(true);
    }
}

void ResultPopup::HideAllPlaceImages() {
    for (engine::Node* place : _placeImages) {
        place->SetActive(false);
    }
}

void ResultPopup::SetGoldRewardViewActive(bool isActive) {
    _goldReward->SetActive(isActive);
}

void ResultPopup::SetSilverRewardViewActive(bool isActive) {
    _silverReward->SetActive(isActive);
}

void ResultPopup::SetXpRewardViewActive(bool isActive) {
    _xpReward->SetActive(isActive);
}

void ResultPopup::SetGoldRewardValue(const std::string& text) {
    ValueOf(*_goldReward).SetText(text);
}

void ResultPopup::SetSilverRewardValue(const std::string& text) {
    ValueOf(*_silverReward).SetText(text);
}

void ResultPopup::SetXpRewardValue(const std::string& text) {
    ValueOf(*_xpReward).SetText(text);
}

engine::Node& ResultPopup::GoldIconTransform() const {
    return IconOf(*_goldReward);
}

engine::Node& ResultPopup::SilverIconTransform() const {
    return IconOf(*_silverReward);
}

engine::Node& ResultPopup::XpIconTransform() const {
    return IconOf(*_xpReward);
}

bool ResultPopup::IsWonTitleActive() const {
    return _wonTitle->ActiveSelf();
}

bool ResultPopup::IsLostTitleActive() const {
    return _lostTitle->ActiveSelf();
}

int ResultPopup::ShownPlace() const {
    for (std::size_t i = 0; i < _placeImages.size(); ++i) {
        if (_placeImages[i]->ActiveSelf()) {
            // Turns the index back into a place, index 0 into place 1; with several images on, the
            // lowest place is given.
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

bool ResultPopup::IsGoldRewardActive() const {
    return _goldReward->ActiveSelf();
}

bool ResultPopup::IsSilverRewardActive() const {
    return _silverReward->ActiveSelf();
}

bool ResultPopup::IsXpRewardActive() const {
    return _xpReward->ActiveSelf();
}

const std::string& ResultPopup::GoldRewardValue() const {
    return ValueOf(*_goldReward).GetText();
}

} // namespace cardroom::gameplay
