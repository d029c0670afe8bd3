#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Sprite.h"
#include "engine/scenegraph/Color.h"
#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

// Which side of its node a sprite belongs to. The node's front is the side seen at a y rotation of 0; turned
// by 180 about y, the camera sees its rear. A card's back is a Front sprite and its face a Rear sprite, so
// the card shows its back at 0 and its face at 180; a Rear sprite is mirrored so that it reads the right way
// round.
enum class DrawnSide { Both, Front, Rear };

// Draws a sprite in the world as a quad projected through its node's placement (a card turning about y
// narrows with |cos|), in sorting order.
class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite sprite) : _sprite(std::move(sprite)) {}

    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }

    // Higher orders draw later (on top) and win taps on colliders.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    DrawnSide Side() const { return _side; }
    void SetSide(DrawnSide side) { _side = side; }

    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    // The sprite's corners in world space: top-left, top-right, bottom-right, bottom-left of the picture.
    std::array<glm::vec3, 4> WorldCorners() const;
    // Width and height of the axis-aligned box around the corners, in world units.
    glm::vec2 WorldBoundsSize() const;
    // Whether the camera sees the side this sprite belongs to (a Both sprite is always seen).
    bool IsFacingCamera() const;

private:
    Sprite _sprite;
    Color _color = Color::White();
    int _sortingOrder = 0;
    DrawnSide _side = DrawnSide::Both;
    bool _flipX = false;
    bool _flipY = false;
};

} // namespace cardroom::engine
