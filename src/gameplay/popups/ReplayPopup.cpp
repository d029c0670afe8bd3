/*
 * Two views that turn button clicks into events; the replay one also shows a timer picture or
 * number. The buttons are found in the Later step, which has to run before AddListeners, since
 * that uses them without a check. What an answer does is decided by whoever listens.
 */
#include "gameplay/popups/ReplayPopup.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"

#include <string>

namespace cardroom::gameplay {

void ReplayPopup::ConfigureView(engine::ComponentBuildContext& context) {
    // Stops at the first missing key, so a gap cuts off the later pictures.
    for (int i = 0; context.Has("timerSprite" + std::to_string(i)); ++i) {
        _timerSprites.push_back(context.SpriteValue("timerSprite" + std::to_string(i)));
    }
    context.Later([this](engine::ComponentBuildContext& later) {
        _yesButton = &later.RefComponent<engine::Button>("yes");
        _noButton = &later.RefComponent<engine::Button>("no");
        _timerImage = later.OptionalRefComponent<engine::Image>("timerImage");
        _timerText = later.OptionalRefComponent<engine::Text>("timerText");
    });
}

void ReplayPopup::AddListeners() {
    _yesButton->OnClick.AddListener([this] { OnYes.Invoke(); });
    _noButton->OnClick.AddListener([this] { OnNo.Invoke(); });
}

void ReplayPopup::SetTimerSpriteByIndex(int index) {
    _timerIndex = index;
    // Index 0 goes with the text 10 and index 9 with the text 1. An index beyond the pictures
    // keeps the old picture, while the text still changes.
    if (_timerImage != nullptr && index >= 0 && static_cast<std::size_t>(index) < _timerSprites.size()) {
        _timerImage->SetSprite(_timerSprites[static_cast<std::size_t>(index)]);
    }
    if (_timerText != nullptr) {
        _timerText->SetText(std::to_string(10 - index));
    }
}

void StayorLeavePopup::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _leaveButton = &later.RefComponent<engine::Button>("leave");
        _stayButton = &later.RefComponent<engine::Button>("stay");
    });
}

void StayorLeavePopup::AddListeners() {
    _leaveButton->OnClick.AddListener([this] { OnLeave.Invoke(); });
    _stayButton->OnClick.AddListener([this] { OnStay.Invoke(); });
}

} // namespace cardroom::gameplay
