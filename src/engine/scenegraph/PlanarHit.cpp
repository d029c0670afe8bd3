#include "engine/scenegraph/PlanarHit.h"

#include <cmath>

namespace cardroom::engine {

std::optional<glm::vec2> ProjectToLocalPlane(const glm::mat4& m, glm::vec2 point) {
    // Solve point = origin + u * axisX + v * axisY in the screen plane.
    const glm::vec2 axisX(m[0][0], m[0][1]);
    const glm::vec2 axisY(m[1][0], m[1][1]);
    const glm::vec2 origin(m[3][0], m[3][1]);
    const float det = axisX.x * axisY.y - axisX.y * axisY.x;
    if (std::abs(det) < 1e-8f) {
        return std::nullopt;
    }
    const glm::vec2 d = point - origin;
    return glm::vec2((d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det);
}

} // namespace cardroom::engine
