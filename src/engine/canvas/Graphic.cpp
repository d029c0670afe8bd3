/*
 * Shared drawing help for graphics: the final colour and the corners on screen.
 */
#include "engine/canvas/Graphic.h"

#include "engine/scenegraph/Node.h"

namespace cardroom::engine {

Color Graphic::DrawColor(const CanvasDrawContext& context) const {
    Color c = _color * _tint;
    c.a *= context.alpha;
    return c;
}

// Local y points up, so Max().y is the top edge. Each corner is transformed separately, which
// preserves rotation, and ToScreen flips y.
void Graphic::ScreenCorners(const CanvasDrawContext& context, const CanvasRect& r, glm::vec2 out[4]) const {
    const Node& node = GetNode();
    out[0] = context.ToScreen(node.TransformPoint({r.min.x, r.Max().y, 0.0f}));
    out[1] = context.ToScreen(node.TransformPoint({r.Max().x, r.Max().y, 0.0f}));
    out[2] = context.ToScreen(node.TransformPoint({r.Max().x, r.min.y, 0.0f}));
    out[3] = context.ToScreen(node.TransformPoint({r.min.x, r.min.y, 0.0f}));
}

} // namespace cardroom::engine
