/*
 * Flies pooled particles along two curves from a world point to a HUD counter. The constructor
 * sorts the curve keys and fills four lists of hidden particles through a factory; a public flight
 * method then picks its list and target and hands them to Animate, which returns staggered tweens.
 * Initialize comes before the first flight, or the target is the world origin. The tweens hold raw
 * pointers to the particles and the animator, so the animator must outlive the sequences it
 * returns, and flights of one currency, which share their particles, should not overlap.
 */
#include "economy/rewards/ParticlesAnimator.h"

#include <algorithm>

#include "economy/rewards/RewardType.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "engine/scenegraph/World.h"
#include "engine/tween/Tween.h"
#include "match/InGameModel.h"

namespace cardroom::economy {

KestrinParticle::KestrinParticle(engine::Node& node) : _node(node), _sprite(node.GetComponent<engine::SpriteRenderer>()) {}

void KestrinParticle::MoveTo(glm::vec3 worldPosition) {
    auto* rect = _node.GetComponent<engine::RectTransform>();
    const auto* parent = _node.Parent() != nullptr ? _node.Parent()->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr || parent == nullptr) {
        _node.SetPosition(worldPosition);
        return;
    }
    const engine::Camera* camera = _node.GetWorld().MainCamera();
    // Without a main camera one world unit counts as 100 screen units and depth is dropped.
    const glm::vec2 screen = camera != nullptr ? camera->WorldToScreenPoint(worldPosition)
                                               : glm::vec2(worldPosition) * 100.0f;
    // When the screen point has no local counterpart, the particle keeps its previous anchored
    // position.
    if (const auto local = parent->ScreenToLocalPoint(screen)) {
        rect->SetAnchoredPosition(*local);
    }
}

void KestrinParticle::SetSortingOrder(int order) {
    if (_sprite != nullptr) {
        _sprite->SetSortingOrder(order);
    }
}

void KestrinParticle::Show() { _node.SetActive(true); }
void KestrinParticle::Hide() { _node.SetActive(false); }

// Outside the keys the share stays at that of the nearest end key. Without keys t comes back
// unclamped, so an ease that overshoots 1 also overshoots the target.
float ParticleCurve::Evaluate(float t) const {
    if (keys.empty()) {
        return t;
    }
    if (t <= keys.front().x) {
        return keys.front().y;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].x) {
            const glm::vec2 a = keys[i - 1];
            const glm::vec2 b = keys[i];
            // Here t is above a.x and at most b.x. With keys (0, 0), (0.5, 0.2), (1, 1) and t =
            // 0.75 the share is 0.2 + 0.8 x 0.25 / 0.5 = 0.6.
            return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
        }
    }
    return keys.back().y;
}

namespace {
// Both arrays and _particles share one index order, which the four flight methods below repeat as
// literal indices; a reordering has to change them all.
constexpr std::array<const char*, 4> CONTAINERS{"Coins", "Silvers", "Crystals", "Xps"};
constexpr std::array<const char*, 4> TYPES{RewardType::Gold, RewardType::Silver, RewardType::Crystal, RewardType::Xp};
} // namespace

ParticlesAnimator::ParticlesAnimator(engine::Node& root, ParticlesAnimatorSettings settings,
                                     const ParticleFactory& makeParticle)
    : _settings(std::move(settings)) {
    // Evaluate takes the first key at or beyond t, so it needs the keys in ascending progress.
    std::sort(_settings.curveX.keys.begin(), _settings.curveX.keys.end(), [](auto a, auto b) { return a.x < b.x; });
    std::sort(_settings.curveY.keys.begin(), _settings.curveY.keys.end(), [](auto a, auto b) { return a.x < b.x; });
    std::array<engine::Node*, 4> containers{};
    for (std::size_t c = 0; c < CONTAINERS.size(); ++c) {
        containers[c] = &root.GetWorld().CreateNode(CONTAINERS[c], &root);
    }
    for (int i = 0; i < _settings.particlesCount; ++i) {
        for (std::size_t c = 0; c < CONTAINERS.size(); ++c) {
            // A missing factory or a null result leaves that currency with fewer particles,
            // possibly none.
            auto particle = makeParticle ? makeParticle(TYPES[c], *containers[c]) : nullptr;
            if (particle == nullptr) {
                continue;
            }
            particle->Hide();
            particle->SetSortingOrder(i);
            _particles[c].push_back(std::move(particle));
        }
    }
}

engine::Sequence ParticlesAnimator::Animate(std::vector<std::unique_ptr<IKestrinParticle>>& particles, glm::vec3 from,
                                            glm::vec3 to, float duration) {
    engine::Sequence sequence = engine::Sequence::Create();
    if (particles.empty()) {
        return sequence;
    }
    const auto n = static_cast<float>(particles.size());
    const float delay = _settings.delayMultiplier * duration;
    // With 15 particles, D = 1 and a multiplier of 0.02, the delay is 0.02 and each move lasts 1 -
    // 14 x 0.02 = 0.72. Too many particles or too large a multiplier would make this negative,
    // hence the floor of 0.
    const float move = std::max(0.0f, duration - (n - 1.0f) * delay);
    for (std::size_t i = 0; i < particles.size(); ++i) {
        IKestrinParticle* particle = particles[i].get();
        auto place = [this, particle, from, to](float t) {
            const float x = _settings.curveX.Evaluate(t);
            const float y = _settings.curveY.Evaluate(t);
            particle->MoveTo({from.x + (to.x - from.x) * x, from.y + (to.y - from.y) * y, from.z + (to.z - from.z) * x});
        };
        engine::Tween flight = engine::Tween::Value(0.0f, 1.0f, move, place);
        flight.SetEase(_settings.ease)
            .OnStart([particle, place] {
                // Placed before it is shown, since it still stands where its last flight ended.
                place(0.0f);
                particle->Show();
            })
            .OnComplete([particle] { particle->Hide(); });
        sequence.Insert(static_cast<float>(i + 1) * delay, flight);
    }
    return sequence;
}

// The target is read once, when the sequence is built; a counter that moves later is not followed.
engine::Sequence ParticlesAnimator::AnimateGoldsToHud(glm::vec3 from, float duration) {
    return Animate(_particles[0], from, _inGameModel ? _inGameModel->GoldsPosition() : glm::vec3(0.0f), duration);
}
engine::Sequence ParticlesAnimator::AnimateSilversToHud(glm::vec3 from, float duration) {
    return Animate(_particles[1], from, _inGameModel ? _inGameModel->SilversPosition() : glm::vec3(0.0f), duration);
}
engine::Sequence ParticlesAnimator::AnimateCrystalsToHud(glm::vec3 from, float duration) {
    return Animate(_particles[2], from, _inGameModel ? _inGameModel->CrystalsPosition() : glm::vec3(0.0f), duration);
}
engine::Sequence ParticlesAnimator::AnimateXpsToHud(glm::vec3 from, float duration) {
    return Animate(_particles[3], from, _inGameModel ? _inGameModel->XpPosition() : glm::vec3(0.0f), duration);
}

} // namespace cardroom::economy
