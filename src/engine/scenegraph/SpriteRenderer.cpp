#include "engine/scenegraph/SpriteRenderer.h"

#include <algorithm>

#include "engine/scenegraph/Node.h"

namespace cardroom::engine {

std::array<glm::vec3, 4> SpriteRenderer::WorldCorners() const {
    const glm::vec2 size = _sprite.WorldSize();
    const float left = -_sprite.pivot.x * size.x;
    const float bottom = -_sprite.pivot.y * size.y;
    const Node& node = GetNode();
    return {node.TransformPoint({left, bottom + size.y, 0.0f}),
            node.TransformPoint({left + size.x, bottom + size.y, 0.0f}),
            node.TransformPoint({left + size.x, bottom, 0.0f}), node.TransformPoint({left, bottom, 0.0f})};
}

glm::vec2 SpriteRenderer::WorldBoundsSize() const {
    const auto corners = WorldCorners();
    glm::vec2 lo(corners[0]);
    glm::vec2 hi(corners[0]);
    for (const auto& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return hi - lo;
}

bool SpriteRenderer::IsFacingCamera() const {
    if (_side == DrawnSide::Both) {
        return true;
    }
    // The camera looks along +z: the node's front faces it while the projected x and y axes keep their
    // handedness. Edge-on (a zero-width card) neither side shows.
    const glm::mat4& m = GetNode().LocalToWorld();
    const float handedness = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    return _side == DrawnSide::Front ? handedness > 1e-6f : handedness < -1e-6f;
}

} // namespace cardroom::engine
