/*
 * Builds the wheel screen's opening and closing sequences and turns the sectors' container during
 * a spin. Configure reads the timings and, in a later step, the nodes; Show and Hide each build
 * one sequence and hand it to PlayAnimation with the callback. A spin starts in RotateWheel, which
 * keeps the idle turn in _spin; StopOnSector then brakes that same tween and takes over the
 * container's angles. Shakes write the container's position and spins its angles, so the two can
 * overlap.
 */
#include "economy/wheel/WheelScreenAnimator.h"

#include <cmath>

#include "economy/wheel/WheelScreen.h"
#include "economy/wheel/WheelSector.h"
#include "economy/wheel/WheelSectorAnimator.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::economy {

namespace {

// A missing key keeps the fallback, but an unknown ease name is reported through Fail. The
// dereference at the end relies on Fail not returning, because the optional is empty in that case.
engine::Ease EaseOf(engine::ComponentBuildContext& context, const char* key, engine::Ease fallback) {
    if (!context.Has(key)) {
        return fallback;
    }
    const std::string name = context.String(key);
    const auto ease = engine::EaseFromName(name);
    if (!ease) {
        context.Fail(std::string("value '") + key + "' is no ease: " + name);
    }
    return *ease;
}

glm::vec4 VecOf(engine::Color color) { return {color.r, color.g, color.b, color.a}; }

} // namespace

// The tweens' functions hold raw pointers, and the stop sequence also captures this, so the tweens
// must end with the animator.
WheelScreenAnimator::~WheelScreenAnimator() {
    _spin.Kill();
    _slowing.Kill();
    _stop.Kill();
    _swordShake.Kill();
}

// Each value falls back to the member's current content, so a template needs to give only what
// differs from the defaults.
void WheelScreenAnimator::Configure(engine::ComponentBuildContext& context) {
    _fadeImageHiddenColor = context.ColorValue("fadeImageHiddenColor", _fadeImageHiddenColor);
    _fadeImageColor = context.ColorValue("fadeImageColor", _fadeImageColor);
    _wheelInitialSize = context.Vec2("wheelInitialSize", _wheelInitialSize);
    _wheelNormalSize = context.Vec2("wheelNormalSize", _wheelNormalSize);
    _wheelScaleDuration = context.Float("wheelScaleDuration", _wheelScaleDuration);
    _wheelScaleEase = EaseOf(context, "wheelScaleEase", _wheelScaleEase);
    _fadeDuration = context.Float("fadeDuration", _fadeDuration);
    _fadeEase = EaseOf(context, "fadeEase", _fadeEase);
    _maskDuration = context.Float("maskDuration", _maskDuration);
    _maskEase = EaseOf(context, "maskEase", _maskEase);
    _maskSize = context.Vec2("maskSize", _maskSize);
    _maskAnimationDelay = context.Float("maskAnimationDelay", _maskAnimationDelay);
    _shakeDuration = context.Float("shakeDuration", _shakeDuration);
    _shakeStrength = context.Vec2("shakeStrength", _shakeStrength);
    _shakeVibrato = context.Int("shakeVibrato", _shakeVibrato);
    _shakeEase = EaseOf(context, "shakeEase", _shakeEase);
    _canvasGroupFadeDuration = context.Float("canvasGroupFadeDuration", _canvasGroupFadeDuration);
    _canvasFadeDelay = context.Float("canvasFadeDelay", _canvasFadeDelay);
    _canvasGroupFadeEase = EaseOf(context, "canvasGroupFadeEase", _canvasGroupFadeEase);
    _sectorsRevealDelay = context.Float("sectorsRevealDelay", _sectorsRevealDelay);
    _rotationDuration = context.Float("rotationDuration", _rotationDuration);
    _swordShakeDuration = context.Float("swordShakeDuration", _swordShakeDuration);
    // The container is used later without a null check, while the optional nodes may stay null and
    // are checked before use.
    context.Later([this](engine::ComponentBuildContext& later) {
        _container = &later.Ref("container");
        if (engine::Node* wheel = later.OptionalRef("wheel")) {
            _wheel = &engine::RectTransform::Of(*wheel);
        }
        _fadeImage = later.OptionalRefComponent<engine::Image>("fadeImage");
        if (engine::Node* mask = later.OptionalRef("mask")) {
            _mask = &engine::RectTransform::Of(*mask);
        }
        _settingsButton = later.OptionalRef("settingsButton");
        _messageBox = later.OptionalRef("messageBox");
        // The images must be numbered from 0 without a gap, as the first missing index ends the
        // loop: with 0, 1 and 3 present, only two are kept.
        for (int i = 0;; ++i) {
            engine::Node* image = later.OptionalRef("wheelImages[" + std::to_string(i) + "]");
            if (image == nullptr) {
                break;
            }
            _wheelImages.push_back(image);
        }
    });
}

void WheelScreenAnimator::OnCreated() {
    BaseViewAnimator::OnCreated();
    if (View() != nullptr) {
        _canvasGroup = View()->RootNode().GetComponent<engine::CanvasGroup>();
    }
}

// Gives null when there is no view or it is of another type; Show and Hide then leave out the
// sectors and play the rest.
WheelScreen* WheelScreenAnimator::Screen() const {
    return dynamic_cast<WheelScreen*>(View());
}

// The setter looks the node up by its id before each write, because the captured pointer alone
// cannot tell whether the node still exists.
engine::Tween WheelScreenAnimator::ContainerShake(float duration) const {
    engine::RectTransform* rect = &engine::RectTransform::Of(*_container);
    const engine::Node::Id id = _container->GetId();
    engine::World* world = &_container->GetWorld();
    return engine::Tween::Shake([rect] { return rect->AnchoredPosition(); },
                                [rect, id, world](const glm::vec2& position) {
                                    if (world->FindById(id) != nullptr) {
                                        rect->SetAnchoredPosition(position);
                                    }
                                },
                                duration, _shakeStrength, _shakeVibrato, 90.0f, true, false)
        .SetEase(_shakeEase);
}

// Blends from the colour the image has when the tween starts, not when it is built, since the
// tween may wait inside a sequence. Both functions share the start colour through the pointer:
// OnStart writes it and the update reads it. At t = 0.5 the image is halfway between the two
// colours.
engine::Tween WheelScreenAnimator::FadeTo(engine::Color color, float duration) const {
    engine::Image* image = _fadeImage;
    auto from = std::make_shared<glm::vec4>(0.0f);
    return engine::Tween::Value(0.0f, 1.0f, duration,
                                [image, from, color](float t) {
                                    if (image == nullptr) {
                                        return;
                                    }
                                    const glm::vec4 v = *from + (VecOf(color) - *from) * t;
                                    image->SetColor({v.x, v.y, v.z, v.w});
                                })
        .OnStart([image, from] {
            if (image != nullptr) {
                *from = VecOf(image->GetColor());
            }
        })
        .SetEase(_fadeEase);
}

void WheelScreenAnimator::SetWheelImagesEnabled(bool isEnabled) const {
    for (engine::Node* image : _wheelImages) {
        image->SetActive(isEnabled);
    }
}

void WheelScreenAnimator::SetChromeShown(bool isShown) const {
    if (_settingsButton != nullptr) {
        _settingsButton->SetActive(isShown);
    }
    if (_messageBox != nullptr) {
        _messageBox->SetActive(isShown);
    }
}

// Puts everything into its starting state at once, then plays the opening. The sectors must
// already be in the screen's list, because only those present at this call are hidden and given a
// reveal.
void WheelScreenAnimator::Show(ui::ViewCallback callback) {
    if (_canvasGroup != nullptr) {
        // Hide fades the group to 0, so it must be made opaque again before the screen is shown
        // another time.
        _canvasGroup->SetAlpha(1.0f);
    }
    SetChromeShown(false);
    SetWheelImagesEnabled(false);
    if (_wheel != nullptr) {
        _wheel->SetSizeDelta(_wheelInitialSize);
    }
    if (_mask != nullptr) {
        _mask->SetSizeDelta({0.0f, 0.0f});
    }
    if (_fadeImage != nullptr) {
        _fadeImage->SetColor(_fadeImageColor);
    }
    WheelScreen* screen = Screen();
    engine::Sequence sequence = engine::Sequence::Create();
    if (_wheel != nullptr) {
        sequence.Append(ui::target_tweens::SizeDelta(*_wheel, _wheelNormalSize, _wheelScaleDuration).SetEase(_wheelScaleEase));
    } else {
        // Without a wheel node an equal pause keeps the later steps at the same times.
        sequence.AppendInterval(_wheelScaleDuration);
    }
    sequence.AppendCallback([this] { SetWheelImagesEnabled(true); });
    sequence.Append(FadeTo(_fadeImageHiddenColor, _fadeDuration));
    sequence.AppendInterval(_maskAnimationDelay);
    // From here on the parts are inserted at fixed times so that they overlap. With the defaults
    // reveal is 0.2 + 0.5 + 0.25 = 0.95 s, and the twelfth sector starts at 0.95 + 11 x 0.1 = 2.05
    // s.
    const float reveal = sequence.Length();
    sequence.Insert(reveal, ContainerShake(_shakeDuration));
    if (_mask != nullptr) {
        sequence.Insert(reveal, ui::target_tweens::SizeDelta(*_mask, _maskSize, _maskDuration).SetEase(_maskEase));
    }
    if (screen != nullptr) {
        const auto& sectors = screen->Sectors();
        for (std::size_t i = 0; i < sectors.size(); ++i) {
            if (WheelSectorAnimator* animator = sectors[i]->Animator()) {
                // Hidden now, before the sequence plays, so that the sector does not show ahead of
                // its own reveal.
                animator->PutHidden();
                sequence.Insert(reveal + _sectorsRevealDelay * static_cast<float>(i), animator->Reveal());
            }
        }
    }
    sequence.AppendCallback([this] { SetChromeShown(true); });
    PlayAnimation(sequence, std::move(callback));
}

// Plays in two phases: the sectors go while the container shakes, then, from time h, the wheel
// shrinks, the fade image darkens and the mask closes.
void WheelScreenAnimator::Hide(ui::ViewCallback callback) {
    if (_canvasGroup != nullptr) {
        _canvasGroup->SetAlpha(1.0f);
    }
    SetChromeShown(false);
    WheelScreen* screen = Screen();
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.Insert(0.0f, ContainerShake(_shakeDuration));
    float end = 0.0f;
    if (screen != nullptr) {
        const auto& sectors = screen->Sectors();
        const std::size_t count = sectors.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (WheelSectorAnimator* animator = sectors[i]->Animator()) {
                // Counts from the end of the list: with 12 sectors, index 11 starts at 0 s and
                // index 0 at 1.1 s.
                const float at = _sectorsRevealDelay * static_cast<float>(count - 1 - i);
                sequence.Insert(at, animator->Hide());
                end = std::max(end, at + animator->HideDuration());
            }
        }
    }
    // The moment when the last sector has finished hiding. It is 0 without animated sectors, and
    // the second phase then starts together with the shake.
    const float h = std::max(end, 0.0f);
    sequence.InsertCallback(h, [this] { SetWheelImagesEnabled(false); });
    if (_wheel != nullptr) {
        sequence.Insert(h, ui::target_tweens::SizeDelta(*_wheel, {0.0f, 0.0f}, _wheelScaleDuration).SetEase(_wheelScaleEase));
    }
    sequence.Insert(h, FadeTo(_fadeImageColor, _fadeDuration));
    if (_mask != nullptr) {
        sequence.Insert(h, ui::target_tweens::SizeDelta(*_mask, {0.0f, 0.0f}, _maskDuration).SetEase(_maskEase));
    }
    if (_canvasGroup != nullptr) {
        // With the defaults this fade runs from h + 0.25 s to h + 0.5 s, inside the mask's 0.75 s.
        sequence.Insert(h + _canvasFadeDelay,
                        ui::target_tweens::Alpha(*_canvasGroup, 0.0f, _canvasGroupFadeDuration).SetEase(_canvasGroupFadeEase));
    }
    // The empty callback does nothing itself; it places an entry at h + 0.75 s, where the default
    // mask tween ends, even if there is no mask.
    sequence.InsertCallback(h + 0.75f, [] {});
    PlayAnimation(sequence, std::move(callback));
}

// Ends an earlier spin first, since two tweens would otherwise write the same angles.
void WheelScreenAnimator::RotateWheel() {
    _spin.Kill();
    engine::Node* container = _container;
    const engine::Node::Id id = container->GetId();
    engine::World* world = &container->GetWorld();
    const glm::vec3 start = container->LocalEulerAngles();
    // The target is the same orientation as the start, so the shortest way would be no movement;
    // FullTurn makes it a whole turn. For the same reason each restart joins the previous loop
    // without a jump. At the default 0.5 s per turn, 10000 loops last 5000 s at full speed.
    _spin = engine::Tween::ToEuler([container] { return container->LocalEulerAngles(); },
                                   [container, id, world](const glm::vec3& angles) {
                                       if (world->FindById(id) != nullptr) {
                                           container->SetLocalEulerAngles(angles);
                                       }
                                   },
                                   {start.x, start.y, start.z - 360.0f}, _rotationDuration, engine::RotateMode::FullTurn)
                .SetEase(engine::Ease::Linear)
                .SetLoops(10000, engine::LoopType::Restart);
}

// Runs two things side by side: _slowing brakes the idle spin, and _stop waits for it, then turns
// the container to its final angle. With the defaults this takes 2.5 s of braking, 2.5 s of
// turning and two swings of 0.5 s, 6 s in all before the callback.
void WheelScreenAnimator::StopOnSector(int sectorIndex, std::function<void()> callback) {
    _slowing.Kill();
    _stop.Kill();
    engine::Tween spin = _spin;
    // At factor 0.2 a turn of 0.5 s takes 2.5 s, the same time as the turn that follows. The
    // braking works on a copy of the _spin handle taken at this call.
    _slowing = engine::Tween::Value(1.0f, 0.2f, _rotationDuration * 5.0f, [spin](float factor) mutable {
                   spin.SetSpeed(factor);
               }).SetEase(engine::Ease::InQuad);
    engine::Node* container = _container;
    const engine::Node::Id id = container->GetId();
    engine::World* world = &container->GetWorld();
    auto getter = [container] { return container->LocalEulerAngles(); };
    auto setter = [container, id, world](const glm::vec3& angles) {
        if (world->FindById(id) != nullptr) {
            container->SetLocalEulerAngles(angles);
        }
    };
    // Sectors are 30 degrees apart: sector 3 rests at 90 - 270 = -180 degrees and sector 9 at 0.
    const float final = FinalAngle(sectorIndex);
    _stop = engine::Sequence::Create();
    _stop.AppendInterval(_rotationDuration * 5.0f);
    // The idle spin must end before the next step, or both would write the container's angles.
    _stop.AppendCallback([this] { _spin.Kill(); });
    _stop.Append(engine::Tween::ToEuler(getter, setter, {0.0f, 0.0f, final}, _rotationDuration * 5.0f,
                                        engine::RotateMode::FullTurn)
                     .SetEase(engine::Ease::Linear));
    // Swings 10 degrees beyond the resting angle and back; for sector 3 that is -180, -170, -180.
    _stop.Append(engine::Tween::ToEuler(getter, setter, {0.0f, 0.0f, final + 10.0f}, _rotationDuration,
                                        engine::RotateMode::Shortest)
                     .SetEase(engine::Ease::OutQuad));
    _stop.Append(engine::Tween::ToEuler(getter, setter, {0.0f, 0.0f, final}, _rotationDuration,
                                        engine::RotateMode::Shortest)
                     .SetEase(engine::Ease::InQuad));
    _stop.AppendCallback([callback = std::move(callback)] {
        if (callback) {
            callback();
        }
    });
}

void WheelScreenAnimator::SwordShake() {
    // A new hit replaces a shake that is still running, so that only one of them moves the
    // container.
    _swordShake.Kill();
    _swordShake = ContainerShake(_swordShakeDuration);
}

void WheelScreenAnimator::HideMessageBox() {
    if (_messageBox != nullptr) {
        _messageBox->SetActive(false);
    }
}

// The three tweens are killed before the angle is written, otherwise a running one would overwrite
// the zero. The sword shake may go on, as it changes only the position. The container is checked
// because it is null until the nodes have been looked up.
void WheelScreenAnimator::ResetRotation() {
    _spin.Kill();
    _slowing.Kill();
    _stop.Kill();
    if (_container != nullptr) {
        _container->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
}

} // namespace cardroom::economy
