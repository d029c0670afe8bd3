#pragma once

#include <memory>
#include <string>

#include "engine/animation/SkeletalAnimation.h"
#include "engine/reactive/Subscription.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class FrameLoop;
class Node;
} // namespace cardroom::engine

namespace cardroom::economy {

// The reward chest: a skeletal animation with "open" (the lid springs open), "idle" (the open chest breathes)
// and "close" (the lid drops shut). The pose follows the track's current animation and time: the closed
// picture until the lid opens, then the open one, with a squash and stretch of the whole chest.
// Template values: "openSeconds" (0.5), "idleSeconds" (1.2), "closeSeconds" (0.35); refs "closed" and "open"
// (the two pictures).
class ChestAnimation : public ui::Behaviour {
public:
    static constexpr const char* OPEN = "open";
    static constexpr const char* IDLE = "idle";
    static constexpr const char* CLOSE = "close";

    // The chest's animations; throws before the chest is created.
    engine::SkeletalAnimation& Skeleton() const;
    // Plays the named animation on track 0, not looping; the pose follows it while it plays.
    void Play(const std::string& animation);
    // The pose at `time` seconds into the named animation (none: the closed chest at rest).
    void ApplyPose(const std::string& animation, float time);

    void Configure(engine::ComponentBuildContext& context) override;
    // The frame loop that times the animation (set by its registration, before Configure); the chest
    // throws when it is created without one.
    void SetFrameLoop(engine::FrameLoop& loop) { _loop = &loop; }

protected:
    void OnCreated() override;

private:
    void Follow();

    float _openSeconds = 0.5f;
    float _idleSeconds = 1.2f;
    float _closeSeconds = 0.35f;
    engine::Node* _closed = nullptr;
    engine::Node* _open = nullptr;
    engine::FrameLoop* _loop = nullptr;
    // Made when the chest is created, timed by _loop.
    std::unique_ptr<engine::SkeletalAnimation> _skeleton;
    engine::Subscription _follow;
};

} // namespace cardroom::economy
