/*
 * Builds an endless two-leg tilt of a node about its rest angles. Wobble draws a side and two
 * amplitudes, appends one RotateNode tween per leg and keeps the looping sequence in the member
 * that StopWobble later kills. The tweens hold the node's id, not its pointer.
 */
#include "gameplay/cards/WobbleAnimation.h"

#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/Rotation.h"
#include "engine/scenegraph/World.h"

namespace cardroom::gameplay {

namespace {

// A tween of the node's world rotation that finds the node by id at every step (a node destroyed while it
// swings is no longer written).
engine::Tween RotateNode(engine::Node& node, const glm::vec3& euler, float duration, engine::Ease ease) {
    engine::World* world = &node.GetWorld();
    const engine::Node::Id id = node.GetId();
    // The last rotation read is kept, so the getter still has a value to return once the id finds
    // no node.
    auto last = std::make_shared<glm::quat>(node.Rotation());
    return engine::Tween::To(
               [world, id, last]() -> glm::quat {
                   if (engine::Node* live = world->FindById(id)) {
                       *last = live->Rotation();
                   }
                   return *last;
               },
               [world, id](const glm::quat& value) {
                   if (engine::Node* live = world->FindById(id)) {
                       live->SetRotation(value);
                   }
               },
               engine::EulerToQuat(euler), duration)
        .SetEase(ease);
}

} // namespace

engine::Sequence WobbleAnimation::Wobble() {
    // Killed before the null check, so a running wobble ends even when no node is set.
    _wobbleSequence.Kill();
    if (_transform == nullptr) {
        return {};
    }
    // {-1, 0, 1} with 0 counting as +1: left a third of the time, right two thirds.
    std::uniform_int_distribution<int> direction(-1, 1);
    const float s = direction(_random) < 0 ? -1.0f : 1.0f;
    std::uniform_real_distribution<float> amplitude(0.3f * _strength, _strength);
    const float a1 = amplitude(_random);
    const float a2 = amplitude(_random);
    // Time per degree: with strength 3 and duration 0.175, a 1.5 degree amplitude takes 0.0875 s.
    // Zero strength gives zero instead of a division by zero.
    const float secondsPerDegree = _strength > 0.0f ? _duration / _strength : 0.0f;

    glm::vec3 first = _defaultAngles;
    first.z -= s * a1;
    glm::vec3 second = _defaultAngles;
    second.z += s * a2;

    engine::Sequence sequence = engine::Sequence::Create();
    sequence.Append(RotateNode(*_transform, first, a1 * secondsPerDegree, _easeIn));
    sequence.Append(RotateNode(*_transform, second, a2 * secondsPerDegree, _easeOut));
    sequence.SetLoops(-1, _loopType);
    _wobbleSequence = sequence;
    return sequence;
}

void WobbleAnimation::StopWobble() {
    // Kill first, or the running tween could write over the rest angles.
    _wobbleSequence.Kill();
    _wobbleSequence = {};
    if (_transform != nullptr) {
        _transform->SetEulerAngles(_defaultAngles);
    }
}

} // namespace cardroom::gameplay
