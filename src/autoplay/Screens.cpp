/*
 * Answers what a player could see and press, by asking the engine afresh on each call and keeping
 * no state of its own about the scene. Views are found through the layer container of the active
 * scene's context, and nodes are turned into screen points from their layout or the main camera.
 * HitPointOf joins these steps: it takes a node's point, checks it against the screen and raycasts
 * there, trying points around it when something else is in the way. The text helpers put the same
 * checks into words for messages.
 */
#include "autoplay/Screens.h"

#include "engine/canvas/RectTransform.h"
#include "engine/di/Context.h"
#include "engine/input/InputSystem.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"
#include "ui/IView.h"
#include "ui/LayerContainer.h"
#include "ui/ViewType.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace cardroom::autoplay {

namespace {

// The order in which ShownViewAnywhere searches; if two layers show a view of the same name, the
// earlier one here wins.
const ui::ViewType Layers[] = {ui::ViewType::Screen, ui::ViewType::Hud, ui::ViewType::Popup,
                               ui::ViewType::Notification, ui::ViewType::Panel};

} // namespace

// The active name is compared first, so a scene that is loaded but not active gives null as well.
engine::Context* Screens::SceneContext(const std::string& sceneName) const {
    if (_host.activeScene() != sceneName) {
        return nullptr;
    }
    return _host.sceneContext(sceneName);
}

engine::Node* Screens::ShownView(ui::ViewType layer, const std::string& name) const {
    engine::Context* context = _host.sceneContext(_host.activeScene());
    if (context == nullptr) {
        return nullptr;
    }
    auto* layers = context->TryResolve<ui::LayerContainer>();
    if (layers == nullptr) {
        return nullptr;
    }
    // A view that exists but is switched off, itself or through a parent, counts as not shown, the
    // same as one that is not found.
    engine::Node* node = layers->GetLayer(layer).Transform().Find(name);
    return node != nullptr && node->ActiveInHierarchy() ? node : nullptr;
}

engine::Node* Screens::ShownViewAnywhere(const std::string& name) const {
    for (const ui::ViewType layer : Layers) {
        if (engine::Node* node = ShownView(layer, name)) {
            return node;
        }
    }
    return nullptr;
}

std::optional<glm::vec2> Screens::ScreenPointOf(const engine::Node& node) const {
    // The layout is brought up to date first, so that the corners read below match the present
    // state of the nodes and not an earlier one.
    _world.UpdateLayout();
    if (const auto* rect = node.GetComponent<engine::RectTransform>()) {
        const auto corners = rect->WorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre even when the
        // rectangle is rotated.
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }
    if (const engine::Camera* camera = _world.MainCamera()) {
        return camera->WorldToScreenPoint(node.Position());
    }
    return std::nullopt;
}

bool Screens::IsOnScreen(glm::vec2 point) const {
    const glm::vec2 size = _world.ScreenSize();
    return point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y;
}

engine::Node* Screens::HitAt(glm::vec2 point) const {
    return _world.Input().Raycast(point);
}

std::optional<glm::vec2> Screens::HitPointOf(const engine::Node& node, float searchRadius) const {
    if (!node.ActiveInHierarchy()) {
        return std::nullopt;
    }
    const auto centre = ScreenPointOf(node);
    if (!centre) {
        return std::nullopt;
    }
    // Searches in rings 6 pixels apart, nearest first. A searchRadius of 20 tries the centre, then
    // rings of 6, 12 and 18 pixels with 24 points each; at radius 0 the step of 360 degrees makes
    // it a single try.
    for (float radius = 0.0f; radius <= searchRadius; radius += 6.0f) {
        const float step = radius > 0.0f ? 15.0f : 360.0f;
        for (float angle = 0.0f; angle < 360.0f; angle += step) {
            const float turn = angle * 3.14159265f / 180.0f;
            const glm::vec2 point = *centre + radius * glm::vec2(std::cos(turn), std::sin(turn));
            // Only this point is skipped, because others on the ring may still be on the screen
            // when the node is partly outside it.
            if (!IsOnScreen(point)) {
                continue;
            }
            const engine::Node* hit = HitAt(point);
            // A hit on a descendant counts, since a child drawn over the node can be what the ray
            // meets first.
            if (hit != nullptr && (hit == &node || hit->IsDescendantOf(node))) {
                return point;
            }
        }
        if (searchRadius <= 0.0f) {
            break;
        }
    }
    return std::nullopt;
}

std::string Screens::Describe(const engine::Node* node) {
    if (node == nullptr) {
        return "nothing";
    }
    const auto* view = node->GetComponentInParent<ui::IView>();
    // Without a view the root stays null, which no node in the loop equals, so the path runs up to
    // the topmost parent.
    const engine::Node* root = view != nullptr ? &view->RootNode() : nullptr;
    std::vector<std::string> names;
    for (const engine::Node* at = node; at != nullptr; at = at->Parent()) {
        names.push_back(at->Name());
        if (at == root) {
            break;
        }
    }
    std::string path;
    // The names were gathered from the node upwards, so they are joined in reverse to read from
    // the root down.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        path += (path.empty() ? "" : "/") + *name;
    }
    return path;
}

std::string Screens::DescribePoint(glm::vec2 point) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", point.x, point.y);
    return text;
}

// The checks run from the broadest cause to the narrowest, so an inactive node is reported as such
// whatever the point is. The caller supplies the point, so the answer can also be that the press
// does reach the node.
std::string Screens::MissReason(const engine::Node& node, glm::vec2 point) const {
    if (!node.ActiveInHierarchy()) {
        return "it is not shown";
    }
    if (!IsOnScreen(point)) {
        const glm::vec2 size = _world.ScreenSize();
        char text[64];
        std::snprintf(text, sizeof text, "it is off the %.0fx%.0f screen", size.x, size.y);
        return text;
    }
    const engine::Node* hit = HitAt(point);
    if (hit == &node || (hit != nullptr && hit->IsDescendantOf(node))) {
        return "the press reaches it";
    }
    return hit == nullptr ? "the press reaches nothing" : "the press reaches " + Describe(hit) + " above it";
}

} // namespace cardroom::autoplay
