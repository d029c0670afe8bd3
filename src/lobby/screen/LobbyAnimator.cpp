/*
 * Fades the whole lobby screen and slides between its two panels, with one sequence for each kind
 * of movement so that a fade and a slide can run side by side. Show and Hide go through Fade, the
 * two panel calls through Move, and each passes its target values and the caller's callback.
 * References are optional: a part that is not there is left out of the animation.
 */
#include "lobby/screen/LobbyAnimator.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Node.h"
#include "lobby/LayoutValues.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::lobby {

LobbyAnimator::~LobbyAnimator() {
    _showSequence.Kill();
    _panelSequence.Kill();
}

void LobbyAnimator::Configure(engine::ComponentBuildContext& context) {
    _canvasFadeDuration = context.Float("canvasFadeDuration", _canvasFadeDuration);
    _canvasFadeEase = EaseValue(context, "canvasFadeEase", _canvasFadeEase);
    _panelMoveDuration = context.Float("panelMoveDuration", _panelMoveDuration);
    _panelMoveEase = EaseValue(context, "panelMoveEase", _panelMoveEase);
    _panelsFadeDuration = context.Float("panelsFadeDuration", _panelsFadeDuration);
    _panelsFadeEase = EaseValue(context, "panelsFadeEase", _panelsFadeEase);
    _gameTypePosition = context.Float("gameTypePosition", _gameTypePosition);
    _gameSizePosition = context.Float("gameSizePosition", _gameSizePosition);
    context.Later([this](engine::ComponentBuildContext& later) {
        _canvasGroup = later.OptionalRefComponent<engine::CanvasGroup>("canvasGroup");
        if (engine::Node* strip = later.OptionalRef("strip")) {
            _strip = &engine::RectTransform::Of(*strip);
        }
        _gameTypePanel = later.OptionalRefComponent<engine::CanvasGroup>("gameTypePanel");
        _gameSizePanel = later.OptionalRefComponent<engine::CanvasGroup>("gameSizePanel");
    });
}

void LobbyAnimator::OnCreated() {
    ui::BaseViewAnimator::OnCreated();
    // A group named in the template wins; the node's own is only the fallback. It may still be
    // null, which Fade handles.
    if (_canvasGroup == nullptr) {
        _canvasGroup = GetNode().GetComponent<engine::CanvasGroup>();
    }
}

void LobbyAnimator::Show(ui::ViewCallback callback) {
    Fade(1.0f, std::move(callback));
}

void LobbyAnimator::Hide(ui::ViewCallback callback) {
    Fade(0.0f, std::move(callback));
}

void LobbyAnimator::Fade(float alpha, ui::ViewCallback callback) {
    _showSequence.Kill();
    // With nothing to fade the callback runs at once, so a caller waiting for the end of Show or
    // Hide is not left hanging.
    if (_canvasGroup == nullptr) {
        ui::Invoke(callback);
        return;
    }
    _showSequence = engine::Sequence::Create();
    _showSequence
        .Append(ui::target_tweens::Alpha(*_canvasGroup, alpha, _canvasFadeDuration).SetEase(_canvasFadeEase))
        .OnComplete([callback = std::move(callback)] { ui::Invoke(callback); });
}

void LobbyAnimator::MoveToGameTypePanel(ui::ViewCallback callback) {
    Move(_gameTypePosition, 1.0f, 0.0f, std::move(callback));
}

void LobbyAnimator::MoveToGameSizePanel(ui::ViewCallback callback) {
    Move(_gameSizePosition, 0.0f, 1.0f, std::move(callback));
}

void LobbyAnimator::Move(float stripY, float gameTypeAlpha, float gameSizeAlpha, ui::ViewCallback callback) {
    // Both directions write the same strip and alphas, so the running move is stopped before the
    // next one starts from wherever the panels are now.
    _panelSequence.Kill();
    _panelSequence = engine::Sequence::Create();
    if (_strip != nullptr) {
        // Only the height changes; x is taken from the strip's present position.
        const glm::vec2 to{_strip->AnchoredPosition().x, stripY};
        _panelSequence.Join(
            ui::target_tweens::AnchoredPosition(*_strip, to, _panelMoveDuration).SetEase(_panelMoveEase));
    }
    if (_gameSizePanel != nullptr) {
        // The parts are joined to run together, each with its own length. With the defaults the
        // fades end after 0.125 s while the strip moves on until 0.3333 s, and the callback waits
        // for the longest part.
        _panelSequence.Join(ui::target_tweens::Alpha(*_gameSizePanel, gameSizeAlpha, _panelsFadeDuration)
                                .SetEase(_panelsFadeEase));
    }
    if (_gameTypePanel != nullptr) {
        _panelSequence.Join(ui::target_tweens::Alpha(*_gameTypePanel, gameTypeAlpha, _panelsFadeDuration)
                                .SetEase(_panelsFadeEase));
    }
    _panelSequence.OnComplete([callback = std::move(callback)] { ui::Invoke(callback); });
}

} // namespace cardroom::lobby
