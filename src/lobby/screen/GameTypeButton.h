#pragma once

#include <optional>

#include "engine/render/Sprite.h"
#include "engine/scenegraph/Color.h"
#include "engine/scenegraph/Event.h"
#include "lobby/screen/GameTypeButtonAnimator.h"
#include "lobby/screen/LobbyButtonType.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Button;
class Image;
class Node;
} // namespace cardroom::engine

namespace cardroom::lobby {

// A game-type button of the lobby (a plain game, the bonus game, the team game). A press shows the clicked
// look, raises the class-wide OnClick and plays the tap; when the tap has played out it raises
// OnClickAnimationFinished with itself. A team-game button ignores presses.
//
// Template: {"type": "GameTypeButton", "values": {"buttonType": "Bonus", "clickedBackgroundSprite": "...",
// "normalBackgroundSprite": "...", "clickedColor": "#...", "normalColor": "#..."}, "refs": {"background":
// "Back", "clickedStateTitle": "TitleOn", "normalStateTitle": "TitleOff"}} beside a Button and a
// GameTypeButtonAnimator on the same node. Without sprites the background is tinted with the two colours.
class GameTypeButton : public ui::Behaviour {
public:
    // Shared by every game-type button.
    static engine::Event<> OnClick;
    static engine::Event<GameTypeButton&> OnClickAnimationFinished;

    LobbyButtonType Type() const { return _type; }
    void SetType(LobbyButtonType type) { _type = type; }
    GameTypeButtonAnimator* Animator() const { return _animator; }
    engine::Button* Control() const { return _button; }

    void ShowClickedView();
    void ShowIdleView();
    bool IsShowingClickedView() const { return _isClicked; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    void OnPressed();
    void SetLook(bool clicked);

    LobbyButtonType _type = LobbyButtonType::Game;
    GameTypeButtonAnimator* _animator = nullptr;
    engine::Button* _button = nullptr;
    engine::Image* _background = nullptr;
    engine::Node* _clickedStateTitle = nullptr;
    engine::Node* _normalStateTitle = nullptr;
    std::optional<engine::Sprite> _clickedBackgroundSprite;
    std::optional<engine::Sprite> _normalBackgroundSprite;
    engine::Color _clickedColor = engine::Color::White();
    engine::Color _normalColor = engine::Color::White();
    bool _isClicked = false;
};

} // namespace cardroom::lobby
