/*
 * Passes the stored animation name to the skeleton to query its length or play it on a track; both
 * calls throw without a skeleton.
 */
#include "ui/animation/SkeletalAnimationEntry.h"

#include "ui/animation/RequireTarget.h"

namespace cardroom::ui {

float SkeletalAnimationEntry::GetDuration() const {
    return RequireTarget(_skeletalAnimation, "SkeletalAnimationEntry").GetDuration(_animationName);
}

void SkeletalAnimationEntry::Play(int trackIndex, bool loop) const {
    RequireTarget(_skeletalAnimation, "SkeletalAnimationEntry")
        .SetAnimation(trackIndex, _animationName, loop);
}

} // namespace cardroom::ui
