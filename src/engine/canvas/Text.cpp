/*
 * Turns a styled string into positioned lines and queues them for drawing. Draw() takes the lines
 * from Layout(), places the block by its anchor and walks down it segment by segment. Layout() and
 * PreferredSize() each store a result beside the inputs that produced it, so the setters need no
 * invalidation step.
 */
#include "engine/canvas/Text.h"

#include "engine/scenegraph/Node.h"

namespace cardroom::engine {

const TextBlockLayout& Text::Layout(ITextMeasurer* measurer, float scaleFactor) const {
    // Zero tells LayoutText() not to wrap, and also keeps a resized rectangle from rebuilding
    // unwrapped text.
    const float width = _wrap ? Rect().Size().x : 0.0f;
    // The colour belongs to the key because ParseRichText() receives it; the anchor and tint are
    // applied in Draw(), so changing them keeps the cache.
    CacheKey key{_text, _fontSize, width, scaleFactor, _lineSpacing, _wrap, _richText, GetColor(), measurer};
    if (!_cached || !(key == _cacheKey)) {
        _cache = LayoutText(ParseRichText(_text, GetColor(), _fontSize, _richText), width, scaleFactor,
                            measurer, _lineSpacing);
        _cacheKey = std::move(key);
        _cached = true;
    }
    return _cache;
}

std::optional<glm::vec2> Text::PreferredSize(ITextMeasurer* measurer, float scaleFactor) const {
    // A separate key and result keep a query for the unwrapped size from evicting the wrapped
    // layout.
    CacheKey key{_text, _fontSize, 0.0f, scaleFactor, _lineSpacing, false, _richText, GetColor(), measurer};
    if (!_preferredCached || !(key == _preferredKey)) {
        const auto layout = LayoutText(ParseRichText(_text, GetColor(), _fontSize, _richText), 0.0f,
                                       scaleFactor, measurer, _lineSpacing);
        _preferred = {layout.width, layout.height};
        _preferredKey = std::move(key);
        _preferredCached = true;
    }
    return _preferred;
}

void Text::Draw(CanvasDrawContext& context) const {
    if (_text.empty()) {
        return;
    }
    const TextBlockLayout& layout = Layout(context.measurer, context.scaleFactor);
    const CanvasRect rect = Rect().LocalRect();
    // Anchors are numbered row by row, three to a row: MiddleRight is 5, giving column 2 and row
    // 1.
    const int column = static_cast<int>(_alignment) % 3;
    const int row = static_cast<int>(_alignment) / 3;
    float top = rect.Max().y;
    if (row == 1) {
        // y grows upwards: with the centre at 50 and a block 40 high, lines run from 70 down to
        // 30.
        top = rect.Center().y + layout.height * 0.5f;
    } else if (row == 2) {
        top = rect.min.y + layout.height;
    }
    const Node& node = GetNode();
    for (const TextLine& line : layout.lines) {
        float left = rect.min.x;
        if (column == 1) {
            left = rect.Center().x - line.width * 0.5f;
        } else if (column == 2) {
            left = rect.Max().x - line.width;
        }
        for (const TextSegment& segment : line.segments) {
            Color color = segment.color * Tint();
            color.a *= context.alpha;
            if (color.a <= 0.0f) {
                continue;
            }
            // Segments of different sizes share the line's baseline.
            const float x0 = left + segment.x;
            const float x1 = x0 + segment.width;
            // With a line ascent of 30 and a segment ascent of 20, the segment starts 10 lower.
            const float y0 = top - (line.ascent - segment.ascent);
            const float y1 = y0 - segment.height;
            const glm::vec2 corners[4] = {context.ToScreen(node.TransformPoint({x0, y0, 0.0f})),
                                          context.ToScreen(node.TransformPoint({x1, y0, 0.0f})),
                                          context.ToScreen(node.TransformPoint({x1, y1, 0.0f})),
                                          context.ToScreen(node.TransformPoint({x0, y1, 0.0f}))};
            context.list.AddText({segment.text, segment.pixelSize}, corners, color, context.clip);
        }
        top -= line.height;
    }
}

} // namespace cardroom::engine
