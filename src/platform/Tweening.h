#pragma once

// The tweening library: tweens of any value through a getter and a setter (numbers, integers writing every
// intermediate value, vectors, colours and alpha, Euler rotations the shortest way or as a full turn,
// quaternions), shakes, loops, speed factors, kills by handle or by target, and sequences that follow the
// placement rules of SequenceCore. The default ease is quadratic ease-out.

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace cardroom::platform {

using engine::Ease;
using engine::EaseFunction;
using engine::LoopType;
using engine::RotateMode;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;

// Kills every running tween of the target (a node, a canvas group, ...), completing them first if asked.
inline int KillTweensOf(const void* target, bool complete = false) {
    return TweenManager::Current().KillTarget(target, complete);
}

} // namespace cardroom::platform
