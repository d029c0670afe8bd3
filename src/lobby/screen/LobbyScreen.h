#pragma once

#include <vector>

#include "engine/scenegraph/Event.h"
#include "lobby/screen/GameSizeButton.h"
#include "lobby/screen/GameTypeButton.h"
#include "lobby/screen/LobbyAnimator.h"
#include "ui/BaseView.h"

namespace cardroom::engine {
class Button;
class CanvasGroup;
} // namespace cardroom::engine

namespace cardroom::lobby {

// The lobby's screen: the game-type panel and the game-size panel on one strip, and the settings button.
// References: "settingsButton", "gameTypeContainer", "gameSizeContainer" (the panels' canvas groups).
class LobbyScreen : public ui::BaseView<LobbyAnimator> {
public:
    engine::Event<> OnSettingsClick;

    // The size tiles in layout order.
    const std::vector<GameSizeButton*>& GameSizeButtons() const { return _gameSizeButtons; }
    const std::vector<GameTypeButton*>& GameTypeButtons() const { return _gameTypeButtons; }
    GameTypeButton* GameTypeButtonOf(LobbyButtonType type) const;

    void MoveToGameTypePanel(ui::ViewCallback callback);
    void MoveToGameSizePanel(ui::ViewCallback callback);
    // Whether the panel takes pointer input at all.
    void SetGameTypeContainerInteractable(bool interactable);
    void SetGameSizeContainerInteractable(bool interactable);
    bool IsGameTypeContainerInteractable() const;
    bool IsGameSizeContainerInteractable() const;

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    static void SetInteractable(engine::CanvasGroup* group, bool interactable);

    std::vector<GameSizeButton*> _gameSizeButtons;
    std::vector<GameTypeButton*> _gameTypeButtons;
    engine::Button* _settingsButton = nullptr;
    engine::CanvasGroup* _gameTypeContainer = nullptr;
    engine::CanvasGroup* _gameSizeContainer = nullptr;
};

} // namespace cardroom::lobby
