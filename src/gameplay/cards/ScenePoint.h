#pragma once

#include <glm/vec3.hpp>

namespace cardroom::engine {
class Node;
}

namespace cardroom::gameplay {

// The point of the world plane (z = 0, world units of the main camera) where a node is seen: a node of a canvas
// (a seat, the deck view, the discard pile) is converted from its screen position through the main camera; a
// node of the world keeps its world position, with z set to 0.
glm::vec3 ScenePoint(const engine::Node& node);

} // namespace cardroom::gameplay
