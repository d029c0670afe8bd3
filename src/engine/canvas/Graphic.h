#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/canvas/RectTransform.h"
#include "engine/render/DrawList.h"
#include "engine/scenegraph/Color.h"
#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

class ITextMeasurer;

// What a graphic needs to draw itself: the list, the screen, the canvas scale, and the alpha and clip that
// its ancestors impose.
struct CanvasDrawContext {
    DrawList& list;
    glm::vec2 screenSize{0.0f};
    float scaleFactor = 1.0f;
    float alpha = 1.0f;
    std::optional<ClipRect> clip;
    ITextMeasurer* measurer = nullptr;

    // A canvas-space point (screen pixels, y up) as a draw-list point (y down).
    glm::vec2 ToScreen(const glm::vec3& p) const { return {p.x, screenSize.y - p.y}; }
};

// Something drawn on a canvas inside its node's rectangle: an image, a raw image or a text. A raycast target
// catches taps (and keeps them from the world) wherever its rectangle is, even when fully transparent.
class Graphic : public Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    // Alpha of the colour alone, for fades.
    void SetAlpha(float alpha) { _color.a = alpha; }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // A multiplier that controls put on top of the colour (a pressed button darkens).
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }

    RectTransform& Rect() const { return RectTransform::Of(GetNode()); }

    virtual void Draw(CanvasDrawContext& context) const = 0;
    // The size the graphic would like (a text's natural size), for content-size fitters; none if it has none.
    virtual std::optional<glm::vec2> PreferredSize(ITextMeasurer* /*measurer*/, float /*scaleFactor*/) const {
        return std::nullopt;
    }

protected:
    void OnAttached() override { RectTransform::Of(GetNode()); }
    Color DrawColor(const CanvasDrawContext& context) const;
    // The rectangle's four corners in draw-list space: top-left, top-right, bottom-right, bottom-left.
    void ScreenCorners(const CanvasDrawContext& context, const CanvasRect& localRect, glm::vec2 out[4]) const;

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
};

} // namespace cardroom::engine
