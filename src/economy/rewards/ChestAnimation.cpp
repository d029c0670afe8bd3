/*
 * Poses the chest from the clock of a skeletal animation that has names and lengths but an empty
 * skeleton. Play starts a track and subscribes Follow to the frame loop; Follow reads the track's
 * name and time each frame and passes them to ApplyPose, which picks the picture and the scale.
 * The subscription lasts only while the track plays, and the skeleton exists only after OnCreated.
 */
#include "economy/rewards/ChestAnimation.h"

#include <cmath>
#include <stdexcept>

#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::economy {

namespace {
constexpr float kPi = 3.14159265f;
}

void ChestAnimation::Configure(engine::ComponentBuildContext& context) {
    _openSeconds = context.Float("openSeconds", _openSeconds);
    _idleSeconds = context.Float("idleSeconds", _idleSeconds);
    _closeSeconds = context.Float("closeSeconds", _closeSeconds);
    context.Later([this](engine::ComponentBuildContext& later) {
        _closed = later.OptionalRef("closed");
        _open = later.OptionalRef("open");
    });
}

engine::SkeletalAnimation& ChestAnimation::Skeleton() const {
    if (_skeleton == nullptr) {
        throw std::logic_error("The ChestAnimation is used before it is created.");
    }
    return *_skeleton;
}

void ChestAnimation::Play(const std::string& animation) {
    Skeleton().SetAnimation(0, animation, false);
    // Shows the first pose at once instead of waiting for the next frame.
    ApplyPose(animation, 0.0f);
    // A follower that is still active serves the new animation too, since Follow asks the track
    // for its current name.
    if (!_follow.IsActive()) {
        _follow = _loop->OnUpdate([this](float) { Follow(); });
    }
}

void ChestAnimation::OnCreated() {
    if (_loop == nullptr) {
        throw std::logic_error("A ChestAnimation has no frame loop to time it: register the economy's "
                               "components with the application's frame loop "
                               "(economy::RegisterEconomyComponents(registry, loop)).");
    }
    _skeleton = std::make_unique<engine::SkeletalAnimation>(engine::SkeletonData{}, _loop);
    _skeleton->AddAnimation(OPEN, _openSeconds);
    _skeleton->AddAnimation(IDLE, _idleSeconds);
    _skeleton->AddAnimation(CLOSE, _closeSeconds);
    ApplyPose("", 0.0f);
}

void ChestAnimation::Follow() {
    const auto current = _skeleton->CurrentAnimation(0);
    // Applied before the test for the end, so the finished track's last pose is drawn before the
    // updates stop.
    ApplyPose(current.value_or(""), _skeleton->TrackTime(0));
    if (!_skeleton->IsPlaying(0)) {
        // The last pose of a finished animation stays (the open chest after "idle", the closed after "close").
        _follow = engine::Subscription();
    }
}

void ChestAnimation::ApplyPose(const std::string& animation, float time) {
    // These values remain for a name other than the three: the closed picture at its normal scale.
    bool isOpen = false;
    float stretch = 0.0f;
    if (animation == OPEN) {
        // Progress from 0 to 1; a length of 0 or less counts as finished and avoids the division.
        const float t = _openSeconds > 0.0f ? std::min(time / _openSeconds, 1.0f) : 1.0f;
        // Squashes down while the lid strains, springs up as it opens, settles.
        isOpen = t >= 0.35f;
        // With 0.5 seconds, the picture switches at 0.175. The squash reaches nearly -0.12 just
        // before that; the spring is at 0.12 when t is 0.675 and back at 0 when t is 1.
        stretch = t < 0.35f ? -0.12f * std::sin(t / 0.35f * kPi * 0.5f)
                            : 0.16f * std::sin((t - 0.35f) / 0.65f * kPi) * (1.0f - (t - 0.35f) / 0.65f * 0.5f);
    } else if (animation == IDLE) {
        isOpen = true;
        const float t = _idleSeconds > 0.0f ? std::fmod(time, _idleSeconds) / _idleSeconds : 0.0f;
        // One full wave per length: with 1.2 seconds the stretch is 0.03 at 0.3 seconds, -0.03 at
        // 0.9, and 0 at the end.
        stretch = 0.03f * std::sin(t * 2.0f * kPi);
    } else if (animation == CLOSE) {
        const float t = _closeSeconds > 0.0f ? std::min(time / _closeSeconds, 1.0f) : 1.0f;
        isOpen = t < 0.5f;
        // The squash begins once the closed picture is shown, is deepest at -0.1 when t is 0.75,
        // and ends at 0.
        stretch = t < 0.5f ? 0.0f : -0.1f * std::sin((t - 0.5f) / 0.5f * kPi);
    }
    if (_closed != nullptr) {
        _closed->SetActive(!isOpen);
    }
    if (_open != nullptr) {
        _open->SetActive(isOpen);
    }
    // Width changes by half as much in the opposite direction: a stretch of 0.12 gives 0.94 wide
    // and 1.12 high.
    GetNode().SetLocalScale({1.0f - stretch * 0.5f, 1.0f + stretch, 1.0f});
}

} // namespace cardroom::economy
