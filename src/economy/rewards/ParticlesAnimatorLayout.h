#pragma once

#include <array>
#include <memory>

#include <glm/vec2.hpp>

#include "economy/rewards/ParticlesAnimator.h"
#include "engine/render/Sprite.h"
#include "ui/Behaviour.h"

namespace cardroom::economy {

// The layout of the application's particles animator, on the root of the resource "ParticlesAnimator" (a
// canvas over the views' layers): the animator's values and one picture per currency. Template values:
// "particlesCount" (15), "delayMultiplier" (0.02), "ease" (an ease name, "Linear"), "curveX" and "curveY"
// (lists of [progress, share] keys), "particleSize" ([48, 48]) and the sprites "goldSprite", "silverSprite",
// "crystalSprite", "xpSprite".
class ParticlesAnimatorLayout : public ui::Behaviour {
public:
    static constexpr const char* RESOURCE_PATH = "ParticlesAnimator";

    // The animator, its particles made under this node: Image nodes on the canvas, hidden.
    std::shared_ptr<ParticlesAnimator> MakeAnimator();

    const ParticlesAnimatorSettings& Settings() const { return _settings; }
    void Configure(engine::ComponentBuildContext& context) override;

private:
    ParticlesAnimatorSettings _settings;
    glm::vec2 _particleSize{48.0f, 48.0f};
    std::array<engine::Sprite, 4> _sprites;
};

} // namespace cardroom::economy
