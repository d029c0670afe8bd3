#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace cardroom::engine {

// The point of a node's local plane (z = 0) that projects onto `point` along the view axis (z), given the
// node's local-to-world (or local-to-screen) matrix; none when the plane is seen edge-on.
std::optional<glm::vec2> ProjectToLocalPlane(const glm::mat4& localToWorld, glm::vec2 point);

} // namespace cardroom::engine
