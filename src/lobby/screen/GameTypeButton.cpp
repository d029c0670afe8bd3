/*
 * Switches a lobby button between its normal and clicked look and turns one press into two
 * class-wide events. A press sets the clicked look, raises OnClick and hands the animator a
 * callback that raises OnClickAnimationFinished. The clicked look then stays until ShowIdleView is
 * called.
 */
#include "lobby/screen/GameTypeButton.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::lobby {

engine::Event<> GameTypeButton::OnClick;
engine::Event<GameTypeButton&> GameTypeButton::OnClickAnimationFinished;

void GameTypeButton::Configure(engine::ComponentBuildContext& context) {
    // The position in this list is cast to the enum, so the names must keep the order of
    // LobbyButtonType: "Bonus" at position 1 becomes Bonus = 1.
    _type = static_cast<LobbyButtonType>(context.Choice("buttonType", {"Game", "Bonus", "TeamGame"}, 0));
    if (context.Has("clickedBackgroundSprite")) {
        _clickedBackgroundSprite = context.SpriteValue("clickedBackgroundSprite");
    }
    if (context.Has("normalBackgroundSprite")) {
        _normalBackgroundSprite = context.SpriteValue("normalBackgroundSprite");
    }
    _clickedColor = context.ColorValue("clickedColor", _clickedColor);
    _normalColor = context.ColorValue("normalColor", _normalColor);
    context.Later([this](engine::ComponentBuildContext& later) {
        _background = later.OptionalRefComponent<engine::Image>("background");
        _clickedStateTitle = later.OptionalRef("clickedStateTitle");
        _normalStateTitle = later.OptionalRef("normalStateTitle");
    });
}

void GameTypeButton::OnCreated() {
    _button = GetNode().GetComponent<engine::Button>();
    _animator = GetNode().GetComponent<GameTypeButtonAnimator>();
    if (_button != nullptr) {
        _button->OnClick.AddListener([this] { OnPressed(); });
    }
    SetLook(false);
}

void GameTypeButton::OnPressed() {
    // Returning before the look changes keeps the button idle and raises neither event.
    if (_type == LobbyButtonType::TeamGame) {
        return;
    }
    ShowClickedView();
    OnClick.Invoke();
    auto finished = [this] { OnClickAnimationFinished.Invoke(*this); };
    // Without an animator the second event is raised within the same call, so listeners still get
    // both, in the same order.
    if (_animator != nullptr) {
        _animator->PlayClickAnimation(finished);
    } else {
        finished();
    }
}

void GameTypeButton::ShowClickedView() {
    SetLook(true);
}

void GameTypeButton::ShowIdleView() {
    SetLook(false);
    if (_animator != nullptr) {
        _animator->SetIdleParameters();
    }
}

void GameTypeButton::SetLook(bool clicked) {
    _isClicked = clicked;
    if (_background != nullptr) {
        // The choice is made for each state on its own: a state's colour is used only when that
        // state has no sprite.
        const auto& sprite = clicked ? _clickedBackgroundSprite : _normalBackgroundSprite;
        if (sprite) {
            _background->SetSprite(*sprite);
        } else {
            _background->SetColor(clicked ? _clickedColor : _normalColor);
        }
    }
    if (_clickedStateTitle != nullptr) {
        _clickedStateTitle->SetActive(clicked);
    }
    if (_normalStateTitle != nullptr) {
        _normalStateTitle->SetActive(!clicked);
    }
}

} // namespace cardroom::lobby
