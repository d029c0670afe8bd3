/*
 * Scrolls content vertically by changing its anchored position. Dragging and setting the
 * normalised position both compute where the content's bottom edge should be, measured in the
 * viewport's space by ContentEdges, and pass the difference to MoveContent. That is the one place
 * that moves the content and raises OnValueChanged. The position is never stored but read back
 * from the edges, so it stays right when the content is resized or moved elsewhere.
 */
#include "engine/canvas/ScrollRect.h"

#include <algorithm>

#include "engine/scenegraph/Node.h"

namespace cardroom::engine {

RectTransform* ScrollRect::Viewport() const {
    return _viewport != nullptr ? _viewport : &RectTransform::Of(GetNode());
}

bool ScrollRect::ContentEdges(float& bottom, float& top, float& viewBottom, float& viewTop) const {
    if (_content == nullptr) {
        return false;
    }
    const RectTransform* viewport = Viewport();
    // Corners 0 and 1 are bottom-left and top-left. Going through world space brings the content
    // into the viewport's units, whatever nodes and scales lie between them.
    const auto corners = _content->WorldCorners();
    const Node& viewNode = viewport->GetNode();
    bottom = viewNode.InverseTransformPoint(corners[0]).y;
    top = viewNode.InverseTransformPoint(corners[1]).y;
    const CanvasRect view = viewport->LocalRect();
    viewBottom = view.min.y;
    viewTop = view.Max().y;
    return true;
}

float ScrollRect::VerticalNormalizedPosition() const {
    float bottom = 0, top = 0, viewBottom = 0, viewTop = 0;
    if (!ContentEdges(bottom, top, viewBottom, viewTop)) {
        return 0.0f;
    }
    // The range is how far the content is taller than the view. Content 300 tall in a view from 0
    // to 100 has a range of 200, and with its bottom at -50 the position is 0.25.
    const float range = (top - bottom) - (viewTop - viewBottom);
    // Content that fits has nothing to scroll and would divide by zero or less, so the answer is
    // just 1 or 0, by whether it sits above the view's bottom.
    if (range <= 0.0f) {
        return bottom > viewBottom ? 1.0f : 0.0f;
    }
    return std::clamp((viewBottom - bottom) / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    float bottom = 0, top = 0, viewBottom = 0, viewTop = 0;
    if (!ContentEdges(bottom, top, viewBottom, viewTop)) {
        return;
    }
    // For content that fits, the range is 0 and any position puts its bottom on the viewport's
    // bottom.
    const float range = std::max(0.0f, (top - bottom) - (viewTop - viewBottom));
    const float wantedBottom = viewBottom - std::clamp(position, 0.0f, 1.0f) * range;
    MoveContent(wantedBottom - bottom);
}

void ScrollRect::MoveContent(float dy) {
    if (dy == 0.0f) {
        return;
    }
    // dy is in the viewport's units; the content's parent is normally the viewport itself.
    const Node* parent = _content->GetNode().Parent();
    float parentDy = dy;
    if (parent != nullptr && parent != &Viewport()->GetNode()) {
        // Converts two points and subtracts them, so the offset between the two spaces cancels and
        // only the scale acts on dy.
        const glm::vec3 a = parent->InverseTransformPoint(Viewport()->GetNode().TransformPoint({0, 0, 0}));
        const glm::vec3 b = parent->InverseTransformPoint(Viewport()->GetNode().TransformPoint({0, dy, 0}));
        parentDy = b.y - a.y;
    }
    // The position is read on both sides of the move because listeners are told only of a real
    // change. Content that fits can move without raising the event.
    const float before = VerticalNormalizedPosition();
    _content->SetAnchoredPosition(_content->AnchoredPosition() + glm::vec2(0.0f, parentDy));
    const float after = VerticalNormalizedPosition();
    if (after != before) {
        OnValueChanged.Invoke(after);
    }
}

// Nothing to remember here: OnDrag works from each event's own delta.
void ScrollRect::OnBeginDrag(const PointerEventData&) {
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!_vertical || _content == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    const Node& viewNode = Viewport()->GetNode();
    // Position minus delta is where the pointer was before, so this is the drag step in the
    // viewport's units, whatever the canvas scale. Pointer pixels are taken as world coordinates.
    const float dy = viewNode.InverseTransformPoint({data.position, 0.0f}).y -
                     viewNode.InverseTransformPoint({data.position - data.delta, 0.0f}).y;
    float bottom = 0, top = 0, viewBottom = 0, viewTop = 0;
    // The result can be ignored because _content was checked above.
    ContentEdges(bottom, top, viewBottom, viewTop);
    const float range = std::max(0.0f, (top - bottom) - (viewTop - viewBottom));
    // Clamped: the content's bottom stays between viewBottom - range and viewBottom.
    const float wantedBottom = std::clamp(bottom + dy, viewBottom - range, viewBottom);
    MoveContent(wantedBottom - bottom);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
}

} // namespace cardroom::engine
