/*
 * Lays out a node's active children as one horizontal row. ArrangeChildren first calls
 * PreferredSize to learn how wide the row is, then walks the children again and places each one
 * after the last. Both passes go through the same child filter and the same scaled sizes, so the
 * width measured is the width used.
 */
#include "engine/canvas/HorizontalLayoutGroup.h"

#include <algorithm>

#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::engine {

namespace {

template <class F> void ForEachLaidOutChild(const Node& node, F f) {
    for (const auto& child : node.Children()) {
        if (child->ActiveSelf()) {
            if (auto* rect = child->GetComponent<RectTransform>()) {
                f(*rect);
            }
        }
    }
}

} // namespace

glm::vec2 HorizontalLayoutGroup::PreferredSize() const {
    float width = 0.0f;
    float height = 0.0f;
    int count = 0;
    ForEachLaidOutChild(GetNode(), [&](RectTransform& rect) {
        const glm::vec2 size = rect.Size() * glm::vec2(rect.GetNode().LocalScale());
        width += size.x;
        height = std::max(height, size.y);
        ++count;
    });
    // Spacing lies only between neighbours: three children with spacing 10 add 20, while one child
    // or none adds nothing.
    if (count > 1) {
        width += _spacing * static_cast<float>(count - 1);
    }
    return {width + _padding.left + _padding.right, height + _padding.top + _padding.bottom};
}

void HorizontalLayoutGroup::ArrangeChildren() {
    const CanvasRect own = RectTransform::Of(GetNode()).LocalRect();
    const glm::vec2 preferred = PreferredSize();
    // The alignment value is read as row * 3 + column, so 5 means row 1 (middle) and column 2
    // (right). TextAnchor's order must keep to this.
    const int column = static_cast<int>(_childAlignment) % 3;
    const int row = static_cast<int>(_childAlignment) / 3;
    const float innerHeight = own.size.y - _padding.top - _padding.bottom;
    // The column hands out the spare width: none, half or all of it goes to the left of the row. A
    // group 500 wide with a preferred width of 300 starts a centred row 100 further right. When
    // the children don't fit, the spare width is negative and the row sticks out on the left too.
    float x = _padding.left + (own.size.x - preferred.x) * (column * 0.5f);
    ForEachLaidOutChild(GetNode(), [&](RectTransform& rect) {
        const glm::vec2 scale(rect.GetNode().LocalScale());
        const glm::vec2 size = rect.Size() * scale;
        const float y = _padding.top + (innerHeight - size.y) * (row * 0.5f);
        // Anchored to the top-left corner: the pivot sits pivot-fractions into the child's own box.
        const glm::vec2 anchor(0.0f, 1.0f);
        // The size is read before the anchors change because stretched anchors contribute to it.
        // With both anchors on one point the size delta alone is the size, so storing the old size
        // there keeps the child as large as it was.
        if (rect.AnchorMin() != anchor || rect.AnchorMax() != anchor) {
            const glm::vec2 keptSize = rect.Size();
            rect.SetAnchors(anchor, anchor);
            rect.SetSizeDelta(keptSize);
        }
        const glm::vec2 pivot = rect.Pivot();
        // y counts down from the top while canvas units go up, hence the minus sign. A 100 x 40
        // child with a centred pivot at x 10, y 5 gets the anchored position (60, -25).
        rect.SetAnchoredPosition({x + size.x * pivot.x, -(y + size.y * (1.0f - pivot.y))});
        x += size.x + _spacing;
    });
}

} // namespace cardroom::engine
