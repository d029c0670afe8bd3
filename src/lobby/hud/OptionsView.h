#pragma once

#include "engine/scenegraph/Event.h"
#include "lobby/hud/OptionsViewAnimator.h"
#include "lobby/hud/OptionsViewState.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Button;
}

namespace cardroom::lobby {

// The small radial menu of the player's own seat in a match: exit, messages, settings, smileys and info.
// It starts hidden; the gameplay controller shows and hides it. References "exitButton", "messagesButton",
// "settingsButton", "smileysButton", "infoButton"; the OptionsViewAnimator on the same node.
class OptionsView : public ui::Behaviour {
public:
    engine::Event<> OnExitButtonClick;
    engine::Event<> OnMessagesButtonClick;
    engine::Event<> OnSettingsButtonClick;
    engine::Event<> OnSmileysButtonClick;
    engine::Event<> OnInfoButtonClick;

    OptionsViewState State() const { return _state; }
    void Show();
    void Hide();

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    engine::Button* _buttons[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    OptionsViewAnimator* _animator = nullptr;
    OptionsViewState _state = OptionsViewState::Hidden;
};

} // namespace cardroom::lobby
