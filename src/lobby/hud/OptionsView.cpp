/*
 * Turns clicks on up to five optional buttons into the view's events and hands showing and hiding
 * to the animator on the same node. Configure finds the buttons, then OnCreated connects them.
 */
#include "lobby/hud/OptionsView.h"

#include "engine/canvas/Button.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::lobby {

namespace {
// The order must match the events array in OnCreated, since both are indexed alike: slot 0 is exit
// in each.
constexpr const char* kButtonRefs[5] = {"exitButton", "messagesButton", "settingsButton", "smileysButton",
                                        "infoButton"};
}

void OptionsView::Configure(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        for (int i = 0; i < 5; ++i) {
            _buttons[i] = later.OptionalRefComponent<engine::Button>(kButtonRefs[i]);
        }
    });
}

void OptionsView::OnCreated() {
    _animator = GetNode().GetComponent<OptionsViewAnimator>();
    engine::Event<>* events[5] = {&OnExitButtonClick, &OnMessagesButtonClick, &OnSettingsButtonClick,
                                  &OnSmileysButtonClick, &OnInfoButtonClick};
    for (int i = 0; i < 5; ++i) {
        if (_buttons[i] != nullptr) {
            // Copies the pointer out, because the array is gone once OnCreated returns while the
            // event member stays.
            engine::Event<>* event = events[i];
            _buttons[i]->OnClick.AddListener([event] { event->Invoke(); });
        }
    }
}

void OptionsView::Show() {
    if (_animator != nullptr) {
        _animator->Show();
    }
    // Set when the call is made, not when the animation ends.
    _state = OptionsViewState::Visible;
}

void OptionsView::Hide() {
    if (_animator != nullptr) {
        _animator->Hide();
    }
    _state = OptionsViewState::Hidden;
}

} // namespace cardroom::lobby
