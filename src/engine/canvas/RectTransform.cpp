/*
 * Works out a canvas node's rectangle from its anchors, pivot and size delta, and writes the
 * resulting place into the node's local position. Sizes are not stored: Size asks for the parent's
 * LocalRect, which asks its own parent in turn, until a driven size or a node without a usable
 * parent rectangle ends the chain. Each layout setter ends in Apply, which places this node alone,
 * so children follow a changed parent rectangle only when Apply runs on them.
 */
#include "engine/canvas/RectTransform.h"

#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/PlanarHit.h"

namespace cardroom::engine {

RectTransform& RectTransform::Of(Node& node) {
    if (auto* existing = node.GetComponent<RectTransform>()) {
        return *existing;
    }
    return node.AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    _anchorMin = value;
    Apply();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    _anchorMax = value;
    Apply();
}

// Stores both anchors before applying, so the node is never placed from one new and one old
// anchor.
void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    Apply();
}

void RectTransform::SetPivot(glm::vec2 value) {
    _pivot = value;
    Apply();
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    _anchoredPosition = value;
    Apply();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    _sizeDelta = value;
    Apply();
}

// An empty rectangle at the origin stands in when there is no parent rectangle to use. Anchors
// then have no effect, and the size delta is the whole size.
CanvasRect RectTransform::ParentRect() const {
    const Node* parent = GetNode().Parent();
    if (parent == nullptr || GetNode().IgnoresParentTransform()) {
        return {};
    }
    const auto* parentRect = parent->GetComponent<RectTransform>();
    return parentRect != nullptr ? parentRect->LocalRect() : CanvasRect{};
}

glm::vec2 RectTransform::Size() const {
    if (_drivenSize) {
        return *_drivenSize;
    }
    // Anchors 0.25 and 0.75 in a parent 800 wide span 400, and a size delta of 10 makes the width
    // 410.
    return ParentRect().size * (_anchorMax - _anchorMin) + _sizeDelta;
}

CanvasRect RectTransform::LocalRect() const {
    const glm::vec2 size = Size();
    return {-_pivot * size, size};
}

void RectTransform::Apply() {
    // A rectangle with a driven size, or a node that ignores its parent, is not positioned by
    // anchors, so its position is left alone.
    if (_drivenSize || GetNode().IgnoresParentTransform()) {
        return;
    }
    const CanvasRect parent = ParentRect();
    // The pivot also picks the reference point between the anchors. In a parent from -400 to 400
    // with anchors 0.25 and 0.75, pivot 0 refers to x = -200 and pivot 0.5 to x = 0.
    const glm::vec2 reference = parent.min + parent.size * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
    const glm::vec2 position = reference + _anchoredPosition;
    const glm::vec3 current = GetNode().LocalPosition();
    // Applying an unchanged layout writes nothing to the node, and z is carried over because the
    // layout only owns x and y.
    if (current.x != position.x || current.y != position.y) {
        GetNode().SetLocalPosition({position, current.z});
    }
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const CanvasRect r = LocalRect();
    const Node& node = GetNode();
    return {node.TransformPoint({r.min.x, r.min.y, 0.0f}), node.TransformPoint({r.min.x, r.Max().y, 0.0f}),
            node.TransformPoint({r.Max().x, r.Max().y, 0.0f}),
            node.TransformPoint({r.Max().x, r.min.y, 0.0f})};
}

std::optional<glm::vec2> RectTransform::ScreenToLocalPoint(glm::vec2 screenPoint) const {
    return ProjectToLocalPlane(GetNode().LocalToWorld(), screenPoint);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    const auto local = ScreenToLocalPoint(screenPoint);
    if (!local) {
        return false;
    }
    const CanvasRect r = LocalRect();
    // All four edges count as inside, so a point on the border shared by two rectangles hits both.
    return local->x >= r.min.x && local->x <= r.Max().x && local->y >= r.min.y && local->y <= r.Max().y;
}

} // namespace cardroom::engine
