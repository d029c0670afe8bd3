/*
 * Plays a button's tap as a single sequence of scale and position tweens and puts the button back
 * to its idle pose. OnCreated has to run before either, because it sets the rect and the rest
 * position both rely on.
 */
#include "lobby/screen/GameTypeButtonAnimator.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Node.h"
#include "lobby/LayoutValues.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::lobby {

GameTypeButtonAnimator::~GameTypeButtonAnimator() {
    _sequence.Kill();
}

void GameTypeButtonAnimator::Configure(engine::ComponentBuildContext& context) {
    _tapDuration = context.Float("tapDuration", _tapDuration);
    _skeletalAnimationDurationMultiplier =
        context.Float("skeletalAnimationDurationMultiplier", _skeletalAnimationDurationMultiplier);
    _scaleAnimationDurationMultiplier =
        context.Float("scaleAnimationDurationMultiplier", _scaleAnimationDurationMultiplier);
    _clickedScale = context.Vec3("clickedScale", _clickedScale);
    _clickedPositionOffset = context.Vec2("clickedPositionOffset", _clickedPositionOffset);
    _idleScale = context.Vec3("idleScale", _idleScale);
    _ease = EaseValue(context, "ease", _ease);
}

void GameTypeButtonAnimator::OnCreated() {
    _rect = &engine::RectTransform::Of(GetNode());
    // Offsets are added to this stored position, not the current one, so repeated taps do not
    // drift.
    _idlePosition = _rect->AnchoredPosition();
}

void GameTypeButtonAnimator::PlayClickAnimation(std::function<void()> callback) {
    const float d = ClickDuration();
    // With the defaults d is 0.6 * 0.65 = 0.39 s and s is 0.39 * 0.5 = 0.195 s, which leaves a
    // hold of 0.195 s. A multiplier above 1 would make the hold negative.
    const float s = d * _scaleAnimationDurationMultiplier;
    _sequence.Kill();
    _sequence = engine::Sequence::Create();
    _sequence.Append(ui::target_tweens::LocalScale(GetNode(), _clickedScale, s))
        .Join(ui::target_tweens::AnchoredPosition(*_rect, _idlePosition + _clickedPositionOffset, s))
        .AppendInterval(d - s)
        .SetEase(_ease)
        .OnComplete(std::move(callback));
}

void GameTypeButtonAnimator::SetIdleParameters() {
    // Stopped first, or a running tap would overwrite the values set below.
    _sequence.Kill();
    GetNode().SetLocalScale(_idleScale);
    _rect->SetAnchoredPosition(_idlePosition);
}

} // namespace cardroom::lobby
