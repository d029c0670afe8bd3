/*
 * Turns sprites and plain textures into quads and fans on the canvas draw list. Image::Draw
 * reduces a straight fill to a from/to range in fractions of the rectangle, and DrawRectPart
 * applies that range to both the corners and the texture coordinates, so a partial fill crops the
 * picture instead of squeezing it. A radial fill below 1 leaves this path for DrawRadial, which
 * builds a fan around the centre. RawImage shares the quad path with a texture rectangle of its
 * own.
 */
#include "engine/canvas/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/scenegraph/Node.h"

namespace cardroom::engine {

namespace {

// Converts the sprite's pixel rectangle to texture fractions as x, y, width, height. Without a
// texture there is no size to divide by, so the full range is returned.
glm::vec4 SpriteUvRect(const Sprite& sprite) {
    if (!sprite.texture) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    const glm::vec2 size(sprite.texture->Size());
    return {sprite.rect.x / size.x, sprite.rect.y / size.y, sprite.rect.z / size.x, sprite.rect.w / size.y};
}

// Texture coordinate of a point given as fractions of the rectangle (y up).
glm::vec2 UvAt(const glm::vec4& uv, glm::vec2 f) {
    // Texture coordinates run downwards and rectangle fractions upwards, so y is flipped: f.y = 1,
    // the top edge, gives uv.y itself.
    return {uv.x + uv.z * f.x, uv.y + uv.w * (1.0f - f.y)};
}

void DrawRectPart(CanvasDrawContext& context, const Node& node, const Texture* texture,
                  const CanvasRect& rect, const glm::vec4& uv, glm::vec2 from, glm::vec2 to,
                  const Color& color) {
    // from/to: fractions of the rectangle, bottom-left and top-right of the part drawn.
    const glm::vec2 lo = rect.min + rect.size * from;
    const glm::vec2 hi = rect.min + rect.size * to;
    // Corners go top-left, top-right, bottom-right, bottom-left. The uvs below must keep the same
    // order, or the picture is twisted across the quad.
    const glm::vec2 corners[4] = {context.ToScreen(node.TransformPoint({lo.x, hi.y, 0.0f})),
                                  context.ToScreen(node.TransformPoint({hi.x, hi.y, 0.0f})),
                                  context.ToScreen(node.TransformPoint({hi.x, lo.y, 0.0f})),
                                  context.ToScreen(node.TransformPoint({lo.x, lo.y, 0.0f}))};
    const glm::vec2 uvs[4] = {UvAt(uv, {from.x, to.y}), UvAt(uv, to), UvAt(uv, {to.x, from.y}),
                              UvAt(uv, from)};
    context.list.AddQuad(texture, corners, uvs, color, context.clip);
}

} // namespace

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Draw(CanvasDrawContext& context) const {
    const CanvasRect rect = Rect().LocalRect();
    const Color color = DrawColor(context);
    // Nothing is queued for an image that is fully transparent or has no area.
    if (color.a <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) {
        return;
    }
    const Texture* texture = _sprite.texture.get();
    const glm::vec4 uv = SpriteUvRect(_sprite);
    glm::vec2 from(0.0f);
    glm::vec2 to(1.0f);
    if (_type == ImageType::Filled) {
        if (_fillAmount <= 0.0f) {
            return;
        }
        switch (_fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the right: an amount of 0.25 gives from.x = 0.75 and draws the
            // last quarter. Any other origin value fills from the left.
            if (_fillOrigin == 1) {
                from.x = 1.0f - _fillAmount;
            } else {
                to.x = _fillAmount;
            }
            break;
        case FillMethod::Vertical:
            if (_fillOrigin == 1) {
                from.y = 1.0f - _fillAmount;
            } else {
                to.y = _fillAmount;
            }
            break;
        case FillMethod::Radial360:
            // A full sweep covers the whole rectangle, so it falls through to the plain quad
            // below.
            if (_fillAmount < 1.0f) {
                DrawRadial(context, rect, uv);
                return;
            }
            break;
        }
    }
    DrawRectPart(context, GetNode(), texture, rect, uv, from, to, color);
}

void Image::DrawRadial(CanvasDrawContext& context, const CanvasRect& rect, const glm::vec4& uv) const {
    // The sweep is computed on the unit square around the centre, so the corners sit at 45 degrees whatever
    // the rectangle's proportions.
    const float originAngles[4] = {180.0f, 90.0f, 0.0f, 270.0f};
    // Angles are in degrees, 0 at the top and growing clockwise, so the table maps origins bottom,
    // right, top, left to 180, 90, 0, 270. Origins outside 0 to 3 are clamped to the nearest
    // entry.
    const float start = originAngles[std::clamp(_fillOrigin, 0, 3)];
    const float sweep = 360.0f * _fillAmount * (_fillClockwise ? 1.0f : -1.0f);
    auto squarePoint = [](float degrees) {
        const float r = glm::radians(degrees);
        glm::vec2 d(std::sin(r), std::cos(r));
        // Dividing by the larger component pushes the point from the unit circle out to the
        // square's edge: 45 degrees becomes (1, 1), the top-right corner.
        const float m = std::max(std::abs(d.x), std::abs(d.y));
        return d / m;
    };
    std::vector<float> angles{start};
    // One outline point is needed at least every 45 degrees so that no corner is cut off. From the
    // top, clockwise with amount 0.3, the sweep is 108 degrees, steps is 3 and the angles are 0,
    // 45, 90 and 108.
    const int steps = static_cast<int>(std::ceil(std::abs(sweep) / 45.0f));
    for (int i = 1; i < steps; ++i) {
        const float raw = start + std::copysign(45.0f * static_cast<float>(i), sweep);
        // Snap the intermediate points to the square's corners and edge centres, where the outline bends.
        angles.push_back(std::round(raw / 45.0f) * 45.0f);
    }
    // The exact end angle is added unsnapped, so the fill's edge moves smoothly with the amount.
    angles.push_back(start + sweep);
    // The centre goes first as the hub of the fan. points and uvs grow together and must stay the
    // same length.
    std::vector<glm::vec2> points{context.ToScreen(GetNode().TransformPoint({rect.Center(), 0.0f}))};
    std::vector<glm::vec2> uvs{UvAt(uv, {0.5f, 0.5f})};
    for (float a : angles) {
        const glm::vec2 f = squarePoint(a) * 0.5f + 0.5f;
        points.push_back(context.ToScreen(GetNode().TransformPoint({rect.min + rect.size * f, 0.0f})));
        uvs.push_back(UvAt(uv, f));
    }
    context.list.AddFan(_sprite.texture.get(), points, uvs, DrawColor(context), context.clip);
}

// Reports no preferred size, rather than zero, when there is no valid sprite. The measurer and
// scale factor play no part.
std::optional<glm::vec2> Image::PreferredSize(ITextMeasurer*, float) const {
    if (!_sprite.IsValid()) {
        return std::nullopt;
    }
    // In reference pixels (100 a world unit), so that a picture stored at another density keeps its size.
    return _sprite.WorldSize() * Sprite{}.pixelsPerUnit;
}

void RawImage::Draw(CanvasDrawContext& context) const {
    const CanvasRect rect = Rect().LocalRect();
    const Color color = DrawColor(context);
    if (color.a <= 0.0f) {
        return;
    }
    // The rectangle is always drawn in full and _uvRect picks what fills it: {0.5, 0, 0.5, 1}
    // stretches the texture's right half over the node.
    DrawRectPart(context, GetNode(), _texture.get(), rect, _uvRect, {0.0f, 0.0f}, {1.0f, 1.0f}, color);
}

} // namespace cardroom::engine
