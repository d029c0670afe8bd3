/*
 * Fades the waiting pop-up in and out, turns its cards in an endless loop and runs a ten-step
 * countdown. When the fade in ends, the animator starts the turning and the countdown, and each
 * step raises OnTimerStepComplete. The view does not listen to those steps itself: its controller
 * does, and hands the number to SetTimerSpriteByIndex. Configure and OnCreated have to run before
 * Show, since they supply the cards and the canvas group that the tweens use.
 */
#include "gameplay/popups/GameplayLoadingPopup.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"

#include <string>

namespace cardroom::gameplay {

GameplayLoadingPopupAnimator::~GameplayLoadingPopupAnimator() {
    // The tweens hold this object and its nodes by raw pointer, so none of them may go on running
    // after it is gone.
    StopAll();
    _fade.Kill();
}

void GameplayLoadingPopupAnimator::Configure(engine::ComponentBuildContext& context) {
    _rotationVector = context.Vec3("rotationVector", _rotationVector);
    _cardsRotationDuration = context.Float("cardsRotationDuration", _cardsRotationDuration);
    _cardsRotationDelay = context.Float("cardsRotationDelay", _cardsRotationDelay);
    _scaleDelay = context.Float("scaleDelay", _scaleDelay);
    _fadeDuration = context.Float("fadeDuration", _fadeDuration);
    _stepDuration = context.Float("stepDuration", _stepDuration);
    context.Later([this](engine::ComponentBuildContext& later) {
        // Reads cards[0], cards[1] and so on up to the first missing one, so a gap ends the list.
        // An entry without an Image is passed over, but the search goes on.
        for (int i = 0;; ++i) {
            engine::Node* card = later.OptionalRef("cards[" + std::to_string(i) + "]");
            if (card == nullptr) {
                break;
            }
            if (auto* image = card->GetComponent<engine::Image>()) {
                _cards.push_back(image);
            }
        }
        _timer = later.OptionalRef("timer");
    });
}

void GameplayLoadingPopupAnimator::OnCreated() {
    ui::BaseViewAnimator::OnCreated();
    _canvasGroup = GetNode().GetComponent<engine::CanvasGroup>();
    if (_canvasGroup == nullptr) {
        _canvasGroup = &GetNode().AddComponent<engine::CanvasGroup>();
    }
    // The first card on top, each one behind it fainter.
    const std::size_t n = _cards.size();
    for (std::size_t i = 0; i < n; ++i) {
        engine::Color color = engine::Color::White();
        // With four cards the alphas are 1, 0.75, 0.5 and 0.25.
        color.a = static_cast<float>(n - i) / static_cast<float>(n);
        _cards[i]->SetColor(color);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Reverses the order: of four cards, card 0 goes to sibling index 3 and card 3 to index 0,
        // as later siblings are drawn over earlier ones.
        _cards[i]->GetNode().SetSiblingIndex(n - 1 - i);
    }
}

void GameplayLoadingPopupAnimator::Show(ui::ViewCallback callback) {
    _fade.Kill();
    engine::CanvasGroup* group = _canvasGroup;
    group->SetAlpha(0.0f);
    _fade = engine::Tween::To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f,
                              _fadeDuration)
                .OnComplete([this, callback = std::move(callback)] {
                    // The countdown waits for the end of the fade, so no step is counted while the
                    // pop-up is still appearing.
                    StartCardsRotation();
                    StartCountdown();
                    if (callback) {
                        callback();
                    }
                });
}

void GameplayLoadingPopupAnimator::Hide(ui::ViewCallback callback) {
    _fade.Kill();
    engine::CanvasGroup* group = _canvasGroup;
    _fade = engine::Tween::To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f,
                              _fadeDuration)
                .OnComplete([this, callback = std::move(callback)] {
                    // The next countdown must start from 1 again, and StartCountdown does not
                    // reset the count itself. The turning and the countdown go on during the fade
                    // out and are stopped here.
                    _stepCount = 0;
                    StopAll();
                    for (engine::Image* card : _cards) {
                        card->GetNode().SetLocalEulerAngles(glm::vec3(0.0f));
                    }
                    if (_timer != nullptr) {
                        _timer->SetLocalScale(glm::vec3(1.0f));
                    }
                    if (callback) {
                        callback();
                    }
                });
}

void GameplayLoadingPopupAnimator::StartCardsRotation() {
    _rotation.Kill();
    engine::Sequence sequence = engine::Sequence::Create();
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        engine::Node* node = &_cards[i]->GetNode();
        // A relative turn of -360 degrees brings a card back to its starting look, so the endless
        // loop shows no jump.
        engine::Tween turn =
            engine::Tween::ToEuler([node] { return node->LocalEulerAngles(); },
                                   [node](const glm::vec3& value) { node->SetLocalEulerAngles(value); },
                                   _rotationVector, _cardsRotationDuration, engine::RotateMode::FullTurn)
                .SetRelative();
        // The first card leads and all the others start together after the delay, not one after
        // another. With the defaults they turn from 0.15 s to 1.35 s, where the loop ends.
        if (i == 0) {
            sequence.Join(turn);
        } else {
            sequence.Insert(_cardsRotationDelay, turn);
        }
    }
    engine::Tween looping = sequence;
    looping.SetEase(engine::Ease::InOutQuad).SetLoops(-1);
    _rotation = looping;
}

void GameplayLoadingPopupAnimator::StartCountdown() {
    _countdown.Kill();
    engine::Sequence sequence = engine::Sequence::Create();
    engine::Node* timer = _timer;
    // With the defaults half is 0.25 s: shrink 0.15 s, grow 0.2 s, settle 0.15 s, then a pause of
    // 0.5 s, one second per step in all. The first step is reported at 0.35 s and the tenth at
    // 9.35 s.
    const float half = _stepDuration * 0.5f;
    for (int step = 0; step < StepCount; ++step) {
        if (timer != nullptr) {
            sequence.Append(engine::Tween::To([timer] { return timer->LocalScale(); },
                                              [timer](const glm::vec3& s) { timer->SetLocalScale(s); },
                                              glm::vec3(0.6f, 0.6f, 1.0f), half * 0.6f));
            sequence.Append(engine::Tween::To([timer] { return timer->LocalScale(); },
                                              [timer](const glm::vec3& s) { timer->SetLocalScale(s); },
                                              glm::vec3(1.15f, 1.15f, 1.0f), half * 0.8f));
        } else {
            sequence.AppendInterval(half * 1.4f);
        }
        sequence.AppendCallback([this] {
            // Counted up before the event, so the first step is 1. The number changes while the
            // timer is at its largest scale.
            ++_stepCount;
            OnTimerStepComplete.Invoke(_stepCount);
        });
        if (timer != nullptr) {
            sequence.Append(engine::Tween::To([timer] { return timer->LocalScale(); },
                                              [timer](const glm::vec3& s) { timer->SetLocalScale(s); },
                                              glm::vec3(1.0f), half * 0.6f));
        }
        sequence.AppendInterval(_scaleDelay);
    }
    _countdown = sequence;
}

void GameplayLoadingPopupAnimator::StopAll() {
    _rotation.Kill();
    _countdown.Kill();
}

void GameplayLoadingPopup::ConfigureView(engine::ComponentBuildContext& context) {
    // Picture i belongs to step i, with picture 0 for the time before the first step; reading
    // stops at the first missing key.
    for (int i = 0; context.Has("timerSprite" + std::to_string(i)); ++i) {
        _timerSprites.push_back(context.SpriteValue("timerSprite" + std::to_string(i)));
    }
    context.Later([this](engine::ComponentBuildContext& later) {
        _timerImage = later.OptionalRefComponent<engine::Image>("timerImage");
        _timerText = later.OptionalRefComponent<engine::Text>("timerText");
        _cancelButton = &later.RefComponent<engine::Button>("cancel");
    });
}

void GameplayLoadingPopup::AddListeners() {
    _cancelButton->OnClick.AddListener([this] { OnCancel.Invoke(); });
}

void GameplayLoadingPopup::SetTimerSpriteByIndex(int index) {
    _timerIndex = index;
    // An index without a picture leaves the old one in place, yet it is still stored and still
    // written to the text.
    if (_timerImage != nullptr && index >= 0 && static_cast<std::size_t>(index) < _timerSprites.size()) {
        _timerImage->SetSprite(_timerSprites[static_cast<std::size_t>(index)]);
    }
    if (_timerText != nullptr) {
        // The countdown counts down: step 1 shows 9, step 10 shows 0; before it starts, 10.
        _timerText->SetText(std::to_string(10 - index));
    }
}

void GameplayLoadingPopup::SetCancelButtonInteractable(bool isInteractable) {
    _cancelButton->SetInteractable(isInteractable);
}

bool GameplayLoadingPopup::IsCancelButtonInteractable() const {
    return _cancelButton->Interactable();
}

} // namespace cardroom::gameplay
