#pragma once

#include <string>

#include "engine/animation/SkeletalAnimation.h"

namespace cardroom::ui {

// A named animation of a skeleton on the canvas.
struct SkeletalAnimationEntry {
    engine::SkeletalAnimation* _skeletalAnimation = nullptr;
    std::string _animationName;

    // The length in seconds of the named animation.
    float GetDuration() const;
    void Play(int trackIndex, bool loop) const;
};

} // namespace cardroom::ui
