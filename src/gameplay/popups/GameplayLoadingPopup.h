#pragma once

#include "engine/render/Sprite.h"
#include "engine/scenegraph/Event.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "ui/BaseView.h"
#include "ui/BaseViewAnimator.h"

#include <vector>

namespace cardroom::engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace cardroom::engine

namespace cardroom::gameplay {

// The waiting cards turning behind the countdown, the countdown itself and the fade of the whole pop-up.
// Values "rotationVector" ((0, 0, -360)), "cardsRotationDuration" (1.2 s), "cardsRotationDelay" (0.15 s),
// "scaleDelay" (0.5 s), "fadeDuration" (0.25 s), "stepDuration" (0.5 s: shrink and grow of one number);
// references "cards[i]" (the waiting cards, Images), "timer" (the countdown number's node).
class GameplayLoadingPopupAnimator : public ui::BaseViewAnimator {
public:
    static constexpr int StepCount = 10;

    ~GameplayLoadingPopupAnimator() override;

    void Show(ui::ViewCallback callback) override;
    void Hide(ui::ViewCallback callback) override;

    // Raised once per countdown step with the step's number (1 to 10).
    engine::Event<int> OnTimerStepComplete;
    int StepCountDone() const { return _stepCount; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    void StartCardsRotation();
    void StartCountdown();
    void StopAll();

    std::vector<engine::Image*> _cards;
    engine::Node* _timer = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;
    glm::vec3 _rotationVector{0.0f, 0.0f, -360.0f};
    float _cardsRotationDuration = 1.2f;
    float _cardsRotationDelay = 0.15f;
    float _scaleDelay = 0.5f;
    float _fadeDuration = 0.25f;
    float _stepDuration = 0.5f;
    int _stepCount = 0;
    engine::Tween _fade;
    engine::Tween _rotation;
    engine::Tween _countdown;
};

// Covers the table while the client waits for the deal; after the countdown the player may give up waiting.
// References "timerImage" (an Image, optional), "timerText" (a Text, optional: the number when no pictures are
// given), "cancel" (a Button); values "timerSprite0" to "timerSprite10" (sprite keys, optional).
class GameplayLoadingPopup : public ui::BaseView<GameplayLoadingPopupAnimator> {
public:
    engine::Event<> OnCancel;

    void SetTimerSpriteByIndex(int index);
    void SetCancelButtonInteractable(bool isInteractable);
    bool IsCancelButtonInteractable() const;
    int TimerIndex() const { return _timerIndex; }

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    engine::Image* _timerImage = nullptr;
    engine::Text* _timerText = nullptr;
    engine::Button* _cancelButton = nullptr;
    std::vector<engine::Sprite> _timerSprites;
    int _timerIndex = 0;
};

} // namespace cardroom::gameplay
