#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace cardroom::engine {

// Euler angles in degrees, applied z first, then x, then y (so a card's turn about y never disturbs its tilt
// about z). Angles read back lie in [0, 360).
glm::quat EulerToQuat(const glm::vec3& eulerDegrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);

} // namespace cardroom::engine
