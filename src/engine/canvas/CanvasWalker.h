#pragma once

#include <functional>

#include <glm/vec2.hpp>

namespace cardroom::engine {

class Canvas;
class Node;

// What a canvas node inherits from its ancestors: the canvas groups' alpha and raycast blocking, and the
// clipping of rectangle masks (a screen box, pixels from the bottom-left, y up).
struct CanvasNodeState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    glm::vec2 clipMin{0.0f};
    glm::vec2 clipMax{0.0f};

    bool ClipContains(glm::vec2 point) const {
        return !clipped ||
               (point.x >= clipMin.x && point.x <= clipMax.x && point.y >= clipMin.y && point.y <= clipMax.y);
    }
};

// Visits the active nodes of a canvas in drawing order (each node before its children, children in order),
// with the state each inherits. Nested canvases are skipped: they draw as layers of their own.
void WalkCanvas(const Canvas& canvas, const std::function<void(const Node&, const CanvasNodeState&)>& visit);

} // namespace cardroom::engine
