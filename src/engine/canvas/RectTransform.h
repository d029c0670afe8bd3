#pragma once

#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

class Node;

// An axis-aligned rectangle in canvas units, by its bottom-left corner and size.
struct CanvasRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
};

// Places a canvas node inside its parent's rectangle: the anchors mark a region of the parent's rectangle
// (fractions, (0, 0) bottom-left), the size delta is added to that region's size, and the anchored position
// is where the pivot sits relative to the anchors' reference point. Units are canvas units (the 1920 x 1080
// reference), y up. Setting any value moves the node at once; canvases lay everything out again each frame,
// so the node's local x and y follow the rectangle (move a canvas node by its anchored position; its z,
// rotation and scale stay free).
class RectTransform : public Component {
public:
    // The rectangle transform of a node, added (centred anchors and pivot) if it has none.
    static RectTransform& Of(Node& node);

    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 value);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 value);
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 value);
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 value);

    // The rectangle's size, and the rectangle in the node's own space (the pivot at the origin).
    glm::vec2 Size() const;
    CanvasRect LocalRect() const;
    // The four corners in world (for screen-space canvases: screen pixel) space: bottom-left, top-left,
    // top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // Whether a screen point (pixels from the bottom-left, y up) lies inside the rectangle.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // A screen point in the rectangle's local space; none when the node is seen edge-on.
    std::optional<glm::vec2> ScreenToLocalPoint(glm::vec2 screenPoint) const;

    // Moves the node to where its anchors and anchored position put it in its parent's current rectangle.
    void Apply();
    // A size that replaces the anchored one (the canvas root's size follows the screen).
    void SetDrivenSize(std::optional<glm::vec2> size) { _drivenSize = size; }

private:
    CanvasRect ParentRect() const;

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
    std::optional<glm::vec2> _drivenSize;
};

} // namespace cardroom::engine
