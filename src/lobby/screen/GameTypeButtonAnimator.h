#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/Sequence.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class RectTransform;
}

namespace cardroom::lobby {

// The tap of a game-type button: the button swells to its clicked scale (and offset) over the first part of
// the tap's length, holds, and the whole timeline runs on one ease. The tap's length stands in for the length
// of the button's skeletal tap animation. Template values: "tapDuration" (0.6),
// "skeletalAnimationDurationMultiplier" (0.65), "scaleAnimationDurationMultiplier" (0.5), "clickedScale"
// ([1.254, 1.254, 1]), "clickedPositionOffset"
// ([0, 0]), "idleScale" ([1, 1, 1]), "ease" ("OutQuad").
class GameTypeButtonAnimator : public ui::Behaviour {
public:
    ~GameTypeButtonAnimator() override;

    // The callback runs once the tap has played out.
    void PlayClickAnimation(std::function<void()> callback);
    void SetIdleParameters();

    // D: the part of the tap that the button's look follows.
    float ClickDuration() const { return _tapDuration * _skeletalAnimationDurationMultiplier; }
    bool IsPlaying() const { return _sequence.IsPlaying(); }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    float _tapDuration = 0.6f;
    float _skeletalAnimationDurationMultiplier = 0.65f;
    float _scaleAnimationDurationMultiplier = 0.5f;
    glm::vec3 _clickedScale{1.254f, 1.254f, 1.0f};
    glm::vec2 _clickedPositionOffset{0.0f, 0.0f};
    glm::vec3 _idleScale{1.0f, 1.0f, 1.0f};
    glm::vec2 _idlePosition{0.0f, 0.0f};
    engine::Ease _ease = engine::Ease::OutQuad;
    engine::RectTransform* _rect = nullptr;
    engine::Sequence _sequence;
};

} // namespace cardroom::lobby
