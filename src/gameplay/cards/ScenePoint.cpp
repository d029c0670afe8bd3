#include "gameplay/cards/ScenePoint.h"

#include "engine/canvas/Canvas.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"

namespace cardroom::gameplay {

glm::vec3 ScenePoint(const engine::Node& node) {
    glm::vec3 position = node.Position();
    // A canvas lies over the screen in pixels (its node at the screen's centre, scaled to the screen).
    if (node.GetComponentInParent<engine::Canvas>() != nullptr) {
        if (engine::Camera* camera = node.GetWorld().MainCamera()) {
            position = camera->ScreenToWorldPoint({position.x, position.y});
        }
    }
    position.z = 0.0f;
    return position;
}

} // namespace cardroom::gameplay
