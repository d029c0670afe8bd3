/*
 * Reads the animator's values from a template and builds the animator with its canvas particles.
 * Configure has to run before MakeAnimator, which copies the settings into the animator and gives
 * it a factory for the image nodes. That factory is called only inside the animator's constructor,
 * so later changes to the settings or sprites here do not reach an animator already made.
 */
#include "economy/rewards/ParticlesAnimatorLayout.h"

#include "economy/rewards/RewardType.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"
#include "engine/tween/Ease.h"

namespace cardroom::economy {

namespace {

// A missing value gives a curve without keys, which Evaluate treats as the straight line. The keys
// may be listed in any order, because the animator's constructor sorts them.
ParticleCurve ReadCurve(const engine::ComponentBuildContext& context, const char* key) {
    ParticleCurve curve;
    const nlohmann::json& values = context.Values();
    const auto found = values.find(key);
    if (found == values.end()) {
        return curve;
    }
    if (!found->is_array()) {
        context.Fail(std::string("value '") + key + "' is not a list of [progress, share] keys");
    }
    for (const auto& pair : *found) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number()) {
            context.Fail(std::string("value '") + key + "' holds a key that is not [progress, share]");
        }
        curve.keys.emplace_back(pair[0].get<float>(), pair[1].get<float>());
    }
    return curve;
}

// IndexOf returns positions in this list, so the two must keep the same order.
constexpr std::array<const char*, 4> SPRITE_KEYS{"goldSprite", "silverSprite", "crystalSprite", "xpSprite"};

std::size_t IndexOf(const std::string& type) {
    if (type == RewardType::Silver) {
        return 1;
    }
    if (type == RewardType::Crystal) {
        return 2;
    }
    if (type == RewardType::Xp) {
        return 3;
    }
    // Gold has no test of its own: it and any unknown type take the first sprite.
    return 0;
}

} // namespace

void ParticlesAnimatorLayout::Configure(engine::ComponentBuildContext& context) {
    // The current member value serves as the default, so an absent key leaves the setting
    // unchanged.
    _settings.particlesCount = context.Int("particlesCount", _settings.particlesCount);
    _settings.delayMultiplier = context.Float("delayMultiplier", _settings.delayMultiplier);
    const std::string ease = context.String("ease", "Linear");
    const auto parsed = engine::EaseFromName(ease);
    if (!parsed) {
        context.Fail("value 'ease' is no ease: " + ease);
    }
    // Reads the parsed ease unconditionally, so it relies on Fail not returning.
    _settings.ease = *parsed;
    _settings.curveX = ReadCurve(context, "curveX");
    _settings.curveY = ReadCurve(context, "curveY");
    _particleSize = context.Vec2("particleSize", _particleSize);
    for (std::size_t i = 0; i < SPRITE_KEYS.size(); ++i) {
        _sprites[i] = context.SpriteValue(SPRITE_KEYS[i]);
    }
}

std::shared_ptr<ParticlesAnimator> ParticlesAnimatorLayout::MakeAnimator() {
    return std::make_shared<ParticlesAnimator>(
        GetNode(), _settings, [this](const std::string& type, engine::Node& container) {
            // The containers fill the canvas, so that a particle's anchored position is a point of the screen
            // measured from its centre.
            auto& box = engine::RectTransform::Of(container);
            // Done again for each particle of the container, with the same values each time.
            box.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
            box.SetSizeDelta({0.0f, 0.0f});
            engine::Node& node = container.GetWorld().CreateNode(type, &container);
            // The particle and its container both need a rectangle, or KestrinParticle::MoveTo
            // would move the node in the world instead of anchoring it on the canvas.
            engine::RectTransform::Of(node).SetSizeDelta(_particleSize);
            auto& image = node.AddComponent<engine::Image>();
            image.SetSprite(_sprites[IndexOf(type)]);
            // Particles fly over the views, so they must not catch pointer input meant for what
            // lies below.
            image.SetRaycastTarget(false);
            return std::make_unique<KestrinParticle>(node);
        });
}

} // namespace cardroom::economy
