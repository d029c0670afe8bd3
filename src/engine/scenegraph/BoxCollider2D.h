#pragma once

#include <glm/vec2.hpp>

#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

// Makes its node tappable while enabled: a box in the node's local plane (world units before the node's
// scale). Taps reach it after the canvases; among overlapping colliders the one drawn on top wins.
class BoxCollider2D : public Component {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f}) : _size(size), _offset(offset) {}

    glm::vec2 Size() const { return _size; }
    void SetSize(glm::vec2 size) { _size = size; }
    glm::vec2 Offset() const { return _offset; }
    void SetOffset(glm::vec2 offset) { _offset = offset; }

    // Whether a world point (its x and y) lies inside the box as projected on the screen plane.
    bool ContainsWorldPoint(glm::vec2 worldPoint) const;

private:
    glm::vec2 _size{1.0f, 1.0f};
    glm::vec2 _offset{0.0f, 0.0f};
};

} // namespace cardroom::engine
