/*
 * Fits a canvas to the screen and lays out what it holds; the world knows the canvas from its
 * attachment until its destruction. UpdateLayout sets the root rectangle first, because the sizes
 * and positions below build on it.
 */
#include "engine/canvas/Canvas.h"

#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {

namespace {

// Children come first, so a parent measures content that already has its size. On one node the
// fitter runs before the group, which then arranges within the fitted size. A nested canvas is
// left to its own UpdateLayout.
void FitFromLeaves(Node& node) {
    for (const auto& child : node.Children()) {
        if (child->ActiveSelf() && child->GetComponent<Canvas>() == nullptr) {
            FitFromLeaves(*child);
        }
    }
    if (auto* fitter = node.GetComponent<ContentSizeFitter>(); fitter != nullptr && fitter->Enabled()) {
        fitter->Fit();
    }
    if (auto* group = node.GetComponent<HorizontalLayoutGroup>(); group != nullptr && group->Enabled()) {
        group->ArrangeChildren();
    }
}

void PlaceFromRoot(Node& node) {
    if (auto* rect = node.GetComponent<RectTransform>()) {
        rect->Apply();
    }
    for (const auto& child : node.Children()) {
        if (child->ActiveSelf() && child->GetComponent<Canvas>() == nullptr) {
            PlaceFromRoot(*child);
        }
    }
}

} // namespace

Canvas::~Canvas() {
    GetNode().GetWorld().UnregisterCanvas(*this);
}

void Canvas::OnAttached() {
    // UpdateLayout writes the position and scale in screen pixels, which a parent's transform
    // would otherwise shift.
    GetNode().SetIgnoresParentTransform(true);
    RectTransform::Of(GetNode());
    GetNode().GetWorld().RegisterCanvas(*this);
}

// A screen 1440 high with the 1080 reference gives 1.333, so Size() of a 2560x1440 screen is
// 1920x1080. Without a height the factor is 1, which keeps Size() from dividing by zero.
float Canvas::ScaleFactor() const {
    const float height = GetNode().GetWorld().ScreenSize().y;
    return height > 0.0f ? height / _referenceResolution.y : 1.0f;
}

glm::vec2 Canvas::Size() const {
    return GetNode().GetWorld().ScreenSize() / ScaleFactor();
}

void Canvas::UpdateLayout() {
    Node& node = GetNode();
    const glm::vec2 screen = node.GetWorld().ScreenSize();
    const float scale = ScaleFactor();
    node.SetLocalPosition({screen * 0.5f, 0.0f});
    node.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    node.SetLocalScale({scale, scale, 1.0f});
    auto& rect = RectTransform::Of(node);
    rect.SetDrivenSize(Size());
    rect.SetPivot({0.5f, 0.5f});
    if (!node.ActiveInHierarchy()) {
        return;
    }
    FitFromLeaves(node);
    PlaceFromRoot(node);
}

} // namespace cardroom::engine
