/*
 * Shared steps of the full-screen components: measuring the visible area through the main camera,
 * and taking a component off its node one frame later.
 */
#include "ui/widgets/FullScreenScaling.h"

#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"

#include <stdexcept>

namespace cardroom::ui {

glm::vec2 ScreenCornerInWorld(const engine::Component& component) {
    engine::World& world = component.GetNode().GetWorld();
    engine::Camera* camera = world.MainCamera();
    if (camera == nullptr) {
        return {0.0f, 0.0f};
    }
    // The screen size, used as a point, is the corner opposite the screen's origin.
    const glm::vec3 corner = camera->ScreenToWorldPoint(world.ScreenSize());
    return {corner.x, corner.y};
}

engine::Subscription RemoveAtNextFrame(engine::Component& component, engine::FrameLoop* loop) {
    if (loop == nullptr) {
        throw std::logic_error(
            "A full-screen component has no frame loop to remove itself at the next frame: "
            "register the UI components with the application's frame loop "
            "(ui::RegisterUiComponents(registry, loop)).");
    }
    engine::World* world = &component.GetNode().GetWorld();
    // The node is remembered by id and looked up again, since it may be destroyed before the
    // callback runs.
    const engine::Node::Id id = component.GetNode().GetId();
    engine::Component* target = &component;
    return loop->OnNextFrame([world, id, target] {
        engine::Node* node = world->FindById(id);
        if (node == nullptr) {
            return;
        }
        for (const auto& attached : node->Components()) {
            // The target may be gone too, so its address is only compared until the node's own
            // list proves it is still attached.
            if (attached.get() == target) {
                node->RemoveComponent(*target);
                // Leaves at once, because the removal changes the list being walked.
                return;
            }
        }
    });
}

} // namespace cardroom::ui
