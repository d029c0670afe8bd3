#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/SkeletalAnimation.h"
#include "engine/reactive/Subscription.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class FrameLoop;
class Node;
} // namespace cardroom::engine

namespace cardroom::shell {

// The logo of the loading view: a fan of four cards with the game's name, driven by a skeletal animation
// with a "static" pose and a "play" flourish (the cards spread, the fan springs and settles). The pose is
// computed from the track's current animation and time, so the picture follows the animation exactly.
// Template values: "playSeconds" (length of "play", default 0.3); refs "card0".."card3" and "title".
class LogoAnimation : public ui::Behaviour {
public:
    static constexpr const char* STATIC_ANIMATION = "static";
    static constexpr const char* PLAY_ANIMATION = "play";

    // Starts the named animation on track 0 without looping; the pose follows it frame by frame.
    void SetAnimation(const std::string& name);
    float GetDuration(const std::string& name) const { return Skeleton().GetDuration(name); }
    const engine::SkeletalAnimation& Skeleton() const { return CreatedSkeleton(); }

    // The pose at `time` seconds into "play" (0 is the static pose).
    void ApplyPose(float playTime);

    void Configure(engine::ComponentBuildContext& context) override;
    // The frame loop that times the animation (set by its registration, before Configure); the logo
    // throws when it is created without one.
    void SetFrameLoop(engine::FrameLoop& loop) { _loop = &loop; }

protected:
    void OnCreated() override;

private:
    struct Part {
        engine::Node* node;
        float restAngle;
        float restX;
    };
    void Follow();
    // The skeleton; throws before the logo is created.
    engine::SkeletalAnimation& CreatedSkeleton() const;

    engine::FrameLoop* _loop = nullptr;

    float _playSeconds = 0.3f;
    std::vector<engine::Node*> _cardNodes;
    engine::Node* _title = nullptr;
    std::vector<Part> _parts;
    // Made when the logo is created, timed by _loop.
    std::unique_ptr<engine::SkeletalAnimation> _skeleton;
    engine::Subscription _follow;
};

} // namespace cardroom::shell
