#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scenegraph/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "ui/BaseViewAnimator.h"

namespace cardroom::engine {
class CanvasGroup;
class Image;
class Node;
class RectTransform;
} // namespace cardroom::engine

namespace cardroom::economy {

class WheelScreen;

// The wheel screen's animations. Show: the wheel shrinks to its size, the black fade lifts, then the wheel
// shakes while the mask opens and the sectors are revealed one after another; then the settings button and
// the message box (2.8125 s with twelve sectors). Hide: the reverse, the last sector first. RotateWheel spins
// the sectors without end (a turn clockwise every rotationDuration); StopOnSector slows that spin and brings
// the sector under the sword (the container at 30 x s - 270 degrees) with an overshoot of 10 degrees.
//
// Template values (defaults of the screen): "fadeImageHiddenColor", "fadeImageColor", "wheelInitialSize",
// "wheelNormalSize", "wheelScaleDuration", "wheelScaleEase", "fadeDuration", "fadeEase", "maskDuration",
// "maskEase", "maskSize", "maskAnimationDelay", "shakeDuration", "shakeStrength", "shakeVibrato", "shakeEase",
// "canvasGroupFadeDuration", "canvasFadeDelay", "canvasGroupFadeEase", "sectorsRevealDelay",
// "rotationDuration", "swordShakeDuration"; refs "container" (the sectors' parent), "wheel", "fadeImage",
// "mask", "settingsButton", "messageBox", "wheelImages[i]" (frame, hub, pointer: enabled once the wheel has
// its size); the canvas group on the view's root.
class WheelScreenAnimator : public ui::BaseViewAnimator {
public:
    void Show(ui::ViewCallback callback) override;
    void Hide(ui::ViewCallback callback) override;

    ~WheelScreenAnimator() override;

    void RotateWheel();
    // Slows the idle spin and stops with sector `sectorIndex` under the sword, then calls back.
    void StopOnSector(int sectorIndex, std::function<void()> callback);
    void SwordShake();
    // The hint has done its work once the sword is thrown.
    void HideMessageBox();
    // The container's angle at rest on a sector.
    static float FinalAngle(int sectorIndex) { return 30.0f * static_cast<float>(sectorIndex) - 270.0f; }

    bool IsSpinning() const { return _spin.IsPlaying(); }
    bool IsStopping() const { return _stop.IsPlaying(); }
    float RotationDuration() const { return _rotationDuration; }
    // Puts the container back to zero and ends its spin (the screen closing).
    void ResetRotation();

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    WheelScreen* Screen() const;
    engine::Tween ContainerShake(float duration) const;
    engine::Tween FadeTo(engine::Color color, float duration) const;
    void SetWheelImagesEnabled(bool isEnabled) const;
    void SetChromeShown(bool isShown) const;

    engine::Color _fadeImageHiddenColor{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Color _fadeImageColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 _wheelInitialSize{869.7f, 868.4f};
    glm::vec2 _wheelNormalSize{669.0f, 668.0f};
    float _wheelScaleDuration = 0.2f;
    engine::Ease _wheelScaleEase = engine::Ease::OutQuad;
    float _fadeDuration = 0.5f;
    engine::Ease _fadeEase = engine::Ease::InQuad;
    float _maskDuration = 0.75f;
    engine::Ease _maskEase = engine::Ease::OutQuad;
    glm::vec2 _maskSize{1720.0f, 1290.0f};
    float _maskAnimationDelay = 0.25f;
    float _shakeDuration = 0.75f;
    glm::vec2 _shakeStrength{10.0f, 10.0f};
    int _shakeVibrato = 35;
    engine::Ease _shakeEase = engine::Ease::InOutQuad;
    float _canvasGroupFadeDuration = 0.25f;
    float _canvasFadeDelay = 0.25f;
    engine::Ease _canvasGroupFadeEase = engine::Ease::OutQuad;
    float _sectorsRevealDelay = 0.1f;
    float _rotationDuration = 0.5f;
    float _swordShakeDuration = 0.2f;

    engine::Node* _container = nullptr;
    engine::RectTransform* _wheel = nullptr;
    engine::Image* _fadeImage = nullptr;
    engine::RectTransform* _mask = nullptr;
    engine::Node* _settingsButton = nullptr;
    engine::Node* _messageBox = nullptr;
    std::vector<engine::Node*> _wheelImages;
    engine::CanvasGroup* _canvasGroup = nullptr;

    engine::Tween _spin;
    engine::Tween _slowing;
    engine::Sequence _stop;
    engine::Tween _swordShake;
};

} // namespace cardroom::economy
