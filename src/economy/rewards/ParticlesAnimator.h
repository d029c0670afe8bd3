#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

namespace cardroom::engine {
class Node;
class SpriteRenderer;
} // namespace cardroom::engine

namespace cardroom::match {
class InGameModel;
}

namespace cardroom::economy {

// One flying currency particle: a sprite, visible only during its own flight.
class IKestrinParticle {
public:
    virtual ~IKestrinParticle() = default;
    virtual engine::Node& Transform() const = 0;
    // Puts the particle at a world position.
    virtual void MoveTo(glm::vec3 worldPosition) = 0;
    virtual void SetSortingOrder(int order) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class KestrinParticle final : public IKestrinParticle {
public:
    // The node and its sprite (if it has one) are cached here.
    explicit KestrinParticle(engine::Node& node);
    engine::Node& Transform() const override { return _node; }
    // A particle on a canvas (its node and its parent have rectangles) is drawn over the screen: the world
    // position is turned into a screen point by the main camera and the rectangle is anchored there, so that
    // the particle flies above every layer of views. Elsewhere the node itself moves.
    void MoveTo(glm::vec3 worldPosition) override;
    void SetSortingOrder(int order) override;
    void Show() override;
    void Hide() override;

private:
    engine::Node& _node;
    engine::SpriteRenderer* _sprite;
};

// A curve from a progress 0..1 to a share 0..1 of the way: straight lines between its keys (progress,
// share), sorted by progress; without keys it is the straight line from (0, 0) to (1, 1).
struct ParticleCurve {
    std::vector<glm::vec2> keys;
    float Evaluate(float t) const;
};

struct ParticlesAnimatorSettings {
    ParticleCurve curveX;
    ParticleCurve curveY;
    int particlesCount = 15;
    float delayMultiplier = 0.02f;
    engine::Ease ease = engine::Ease::Linear;
};

// Flies currency particles from a point to the HUD counter of their currency, the position the HUD wrote
// into the in-game model when it was shown. One for the whole application: its particles are made once, n per
// currency, under the containers "Coins", "Silvers", "Crystals" and "Xps" of its root, and reused for every
// flight. With D the duration, d = delayMultiplier x D and the move time M = D - (n - 1) x d: particle i
// starts (i + 1) x d after the start, is shown, moves over M (X and Z along curveX, Y along curveY, with the
// ease) and is hidden; the last one lands at D + d, the length of the returned sequence.
class ParticlesAnimator {
public:
    // Makes one particle of a currency ("gold", "silver", "crystal", "xp") under `container`; null: none.
    using ParticleFactory = std::function<std::unique_ptr<IKestrinParticle>(const std::string& type, engine::Node& container)>;

    ParticlesAnimator(engine::Node& root, ParticlesAnimatorSettings settings, const ParticleFactory& makeParticle);

    void Initialize(match::InGameModel& inGameModel) { _inGameModel = &inGameModel; }

    engine::Sequence AnimateGoldsToHud(glm::vec3 from, float duration);
    engine::Sequence AnimateSilversToHud(glm::vec3 from, float duration);
    engine::Sequence AnimateCrystalsToHud(glm::vec3 from, float duration);
    engine::Sequence AnimateXpsToHud(glm::vec3 from, float duration);

    // The particles of a currency (0 gold, 1 silver, 2 crystal, 3 xp), for what looks at them.
    const std::vector<std::unique_ptr<IKestrinParticle>>& Particles(std::size_t currency) const {
        return _particles.at(currency);
    }
    const ParticlesAnimatorSettings& Settings() const { return _settings; }

private:
    engine::Sequence Animate(std::vector<std::unique_ptr<IKestrinParticle>>& particles, glm::vec3 from, glm::vec3 to,
                             float duration);

    ParticlesAnimatorSettings _settings;
    match::InGameModel* _inGameModel = nullptr;
    std::array<std::vector<std::unique_ptr<IKestrinParticle>>, 4> _particles;
};

} // namespace cardroom::economy
