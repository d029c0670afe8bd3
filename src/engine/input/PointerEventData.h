#pragma once

#include <glm/vec2.hpp>

#include "engine/scenegraph/Node.h"

namespace cardroom::engine {

// What a pointer handler learns of one pointer event. Positions are screen pixels from the bottom-left, y up.
struct PointerEventData {
    // 0 for the mouse, 1 + the finger index for touches.
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    // Movement since the previous event of this pointer.
    glm::vec2 delta{0.0f};
    bool dragging = false;
    // The node the pointer was pressed on (the raycast hit), and the node under it now.
    Node::Id pressedNode = 0;
    Node::Id hoveredNode = 0;
};

} // namespace cardroom::engine
