#pragma once

// Skeletal animations on the UI canvas: play an animation by name on a track, looping or not; read its
// length.

#include "engine/animation/SkeletalAnimation.h"

namespace cardroom::platform {

using engine::SkeletalAnimation;
using engine::SkeletonData;

} // namespace cardroom::platform
