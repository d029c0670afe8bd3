/*
 * Poses a fan of cards and a title from the time of a skeletal animation track. Configure collects
 * the nodes, and OnCreated builds the skeleton and records each card's rest angle and position,
 * from which ApplyPose computes every pose. SetAnimation starts a track and, for "play",
 * subscribes Follow to the frame loop until the track ends. The frame loop must be set before
 * creation.
 */
#include "shell/LogoAnimation.h"

#include <cmath>
#include <stdexcept>

#include "engine/canvas/RectTransform.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::shell {

namespace {

constexpr float kPi = 3.14159265f;

// 0 at rest, a quick rise to 1 and a damped settle back to 0: the spring of the fan.
float Bounce(float t) {
    // Both ends are exactly 0, so the flourish starts and finishes in the rest pose. In between, t
    // = 0.2 gives about 0.58 and t = 0.5 about 0.31.
    if (t <= 0.0f || t >= 1.0f) {
        return 0.0f;
    }
    return std::sin(t * kPi) * std::exp(-1.5f * t) * (1.0f + 0.35f * std::sin(3.0f * kPi * t));
}

} // namespace

void LogoAnimation::Configure(engine::ComponentBuildContext& context) {
    _playSeconds = context.Float("playSeconds", _playSeconds);
    context.Later([this](engine::ComponentBuildContext& later) {
        for (int i = 0; i < 4; ++i) {
            // A card missing from the template is skipped, so the fan may have fewer than four.
            if (engine::Node* card = later.OptionalRef("card" + std::to_string(i))) {
                _cardNodes.push_back(card);
            }
        }
        _title = later.OptionalRef("title");
    });
}

engine::SkeletalAnimation& LogoAnimation::CreatedSkeleton() const {
    if (_skeleton == nullptr) {
        throw std::logic_error("The LogoAnimation is used before it is created.");
    }
    return *_skeleton;
}

void LogoAnimation::OnCreated() {
    if (_loop == nullptr) {
        throw std::logic_error("A LogoAnimation has no frame loop to time it: register it with the "
                               "application's frame loop (app::ClientComponents(loop)).");
    }
    _skeleton = std::make_unique<engine::SkeletalAnimation>(engine::SkeletonData{}, _loop);
    _skeleton->AddAnimation(STATIC_ANIMATION, 0.0f);
    _skeleton->AddAnimation(PLAY_ANIMATION, _playSeconds);
    for (engine::Node* card : _cardNodes) {
        // Euler angles come back in 0..360: a card tilted to the right reads 336, not -24.
        float angle = std::fmod(card->LocalEulerAngles().z, 360.0f);
        // The sign matters because ApplyPose multiplies the angle: at open = 0.5, -24 becomes
        // -38.4, a wider tilt to the same side, while 336 would become 537.6, which is 177.6 and
        // nearly upside down.
        if (angle > 180.0f) {
            angle -= 360.0f;
        }
        _parts.push_back({card, angle, engine::RectTransform::Of(*card).AnchoredPosition().x});
    }
    ApplyPose(0.0f);
}

void LogoAnimation::ApplyPose(float playTime) {
    // A zero length counts as finished, which avoids the division and yields the rest pose.
    const float t = _playSeconds > 0.0f ? playTime / _playSeconds : 1.0f;
    const float open = Bounce(t);
    for (const Part& part : _parts) {
        // Scaling starts from the stored rest values, not from the node's present ones, so
        // repeated frames do not accumulate.
        part.node->SetLocalEulerAngles({0.0f, 0.0f, part.restAngle * (1.0f + 1.2f * open)});
        auto& rect = engine::RectTransform::Of(*part.node);
        rect.SetAnchoredPosition({part.restX * (1.0f + 0.8f * open), rect.AnchoredPosition().y});
    }
    if (_title != nullptr) {
        const float scale = 1.0f + 0.15f * open;
        _title->SetLocalScale({scale, scale, 1.0f});
    }
}

void LogoAnimation::SetAnimation(const std::string& name) {
    CreatedSkeleton().SetAnimation(0, name, false);
    ApplyPose(0.0f);
    if (name == PLAY_ANIMATION) {
        _follow = _loop->OnUpdate([this](float) { Follow(); });
    } else {
        _follow = engine::Subscription();
    }
}

void LogoAnimation::Follow() {
    auto current = _skeleton->CurrentAnimation(0);
    if (current && *current == PLAY_ANIMATION && _skeleton->IsPlaying(0)) {
        ApplyPose(_skeleton->TrackTime(0));
    } else {
        // The track has ended or changed, so the cards return to rest and the per-frame
        // subscription is dropped.
        ApplyPose(0.0f);
        _follow = engine::Subscription();
    }
}

} // namespace cardroom::shell
