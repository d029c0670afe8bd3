/*
 * Binds the lobby's panels and buttons from the node tree and lets the controller move the strip
 * and switch each panel's input. The button lists stay empty until AddListeners gathers them, so
 * nothing should look up a tile before that. Missing optional parts turn into no-ops, and a move
 * without an animator still reports its end.
 */
#include "lobby/screen/LobbyScreen.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::lobby {

void LobbyScreen::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _settingsButton = later.OptionalRefComponent<engine::Button>("settingsButton");
        _gameTypeContainer = later.OptionalRefComponent<engine::CanvasGroup>("gameTypeContainer");
        _gameSizeContainer = later.OptionalRefComponent<engine::CanvasGroup>("gameSizeContainer");
    });
}

void LobbyScreen::AddListeners() {
    GetNode().GetComponentsInChildren(_gameSizeButtons, true);
    GetNode().GetComponentsInChildren(_gameTypeButtons, true);
    if (_settingsButton != nullptr) {
        _settingsButton->OnClick.AddListener([this] { OnSettingsClick.Invoke(); });
    }
}

// Returns the first button of the type in gathered order, or null when the screen has none, so the
// caller must check the result.
GameTypeButton* LobbyScreen::GameTypeButtonOf(LobbyButtonType type) const {
    for (GameTypeButton* button : _gameTypeButtons) {
        if (button->Type() == type) {
            return button;
        }
    }
    return nullptr;
}

void LobbyScreen::MoveToGameTypePanel(ui::ViewCallback callback) {
    // Without an animator the callback is invoked at once, so that a caller waiting for the end of
    // the move still goes on.
    if (auto* animator = Animator()) {
        animator->MoveToGameTypePanel(std::move(callback));
    } else {
        ui::Invoke(callback);
    }
}

void LobbyScreen::MoveToGameSizePanel(ui::ViewCallback callback) {
    if (auto* animator = Animator()) {
        animator->MoveToGameSizePanel(std::move(callback));
    } else {
        ui::Invoke(callback);
    }
}

// Both flags change together because the getters below read back only the raycast flag; setting
// one alone would make their answer misleading.
void LobbyScreen::SetInteractable(engine::CanvasGroup* group, bool interactable) {
    if (group != nullptr) {
        group->SetInteractable(interactable);
        group->SetBlocksRaycasts(interactable);
    }
}

void LobbyScreen::SetGameTypeContainerInteractable(bool interactable) {
    SetInteractable(_gameTypeContainer, interactable);
}

void LobbyScreen::SetGameSizeContainerInteractable(bool interactable) {
    SetInteractable(_gameSizeContainer, interactable);
}

bool LobbyScreen::IsGameTypeContainerInteractable() const {
    // A panel without a canvas group counts as interactable, which matches the setter: it has
    // nothing to switch off there.
    return _gameTypeContainer == nullptr || _gameTypeContainer->BlocksRaycasts();
}

bool LobbyScreen::IsGameSizeContainerInteractable() const {
    return _gameSizeContainer == nullptr || _gameSizeContainer->BlocksRaycasts();
}

} // namespace cardroom::lobby
