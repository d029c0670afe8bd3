/*
 * Maps the world point into the node's local plane and compares it with the box there; a plane
 * seen edge-on is never hit.
 */
#include "engine/scenegraph/BoxCollider2D.h"

#include <cmath>

#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/PlanarHit.h"

namespace cardroom::engine {

bool BoxCollider2D::ContainsWorldPoint(glm::vec2 worldPoint) const {
    const auto local = ProjectToLocalPlane(GetNode().LocalToWorld(), worldPoint);
    if (!local) {
        return false;
    }
    const glm::vec2 d = *local - _offset;
    // Edges count as inside.
    return std::abs(d.x) <= _size.x * 0.5f && std::abs(d.y) <= _size.y * 0.5f;
}

} // namespace cardroom::engine
