#pragma once

#include "engine/tween/Sequence.h"
#include "ui/BaseViewAnimator.h"

namespace cardroom::engine {
class CanvasGroup;
class RectTransform;
} // namespace cardroom::engine

namespace cardroom::lobby {

// The lobby screen's animations: the screen fades in and out, and the strip that holds the game-type panel
// and the game-size panel slides between them while the two panels cross-fade. Showing and hiding share one
// sequence, the two panel moves another; a new call cuts the running one of its kind short.
//
// Template values (seconds, eases by name, canvas units): "canvasFadeDuration" (0.3333), "canvasFadeEase"
// ("Linear"), "panelMoveDuration" (0.3333), "panelMoveEase" ("InOutQuad"), "panelsFadeDuration" (0.125),
// "panelsFadeEase" ("Linear"), "gameTypePosition" (0), "gameSizePosition" (-1080); references "canvasGroup"
// (default: the animator's own node), "strip", "gameTypePanel", "gameSizePanel" (the panels hold canvas
// groups).
class LobbyAnimator : public ui::BaseViewAnimator {
public:
    ~LobbyAnimator() override;

    void Show(ui::ViewCallback callback) override;
    void Hide(ui::ViewCallback callback) override;
    void MoveToGameTypePanel(ui::ViewCallback callback);
    void MoveToGameSizePanel(ui::ViewCallback callback);

    bool IsMoving() const { return _panelSequence.IsPlaying(); }
    float PanelMoveDuration() const { return _panelMoveDuration; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    void Fade(float alpha, ui::ViewCallback callback);
    void Move(float stripY, float gameTypeAlpha, float gameSizeAlpha, ui::ViewCallback callback);

    float _canvasFadeDuration = 0.3333f;
    engine::Ease _canvasFadeEase = engine::Ease::Linear;
    float _panelMoveDuration = 0.3333f;
    engine::Ease _panelMoveEase = engine::Ease::InOutQuad;
    float _panelsFadeDuration = 0.125f;
    engine::Ease _panelsFadeEase = engine::Ease::Linear;
    float _gameTypePosition = 0.0f;
    float _gameSizePosition = -1080.0f;
    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::RectTransform* _strip = nullptr;
    engine::CanvasGroup* _gameTypePanel = nullptr;
    engine::CanvasGroup* _gameSizePanel = nullptr;
    engine::Sequence _showSequence;
    engine::Sequence _panelSequence;
};

} // namespace cardroom::lobby
