/*
 * Converts between screen pixels and world units using the screen height and the node's x and y,
 * and keeps the camera listed in its world from attachment to destruction.
 */
#include "engine/scenegraph/Camera.h"

#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {

Camera::~Camera() {
    GetNode().GetWorld().UnregisterCamera(*this);
}

void Camera::OnAttached() {
    GetNode().GetWorld().RegisterCamera(*this);
}

float Camera::PixelsPerUnit() const {
    return GetNode().GetWorld().ScreenSize().y / (2.0f * _orthographicSize);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec2 screenPoint) const {
    const glm::vec2 screen = GetNode().GetWorld().ScreenSize();
    const glm::vec3 eye = GetNode().Position();
    // At 1920x1080 and size 5.4, pixel (1060, 540) is 100 right of the centre, so one unit right
    // of the eye.
    const glm::vec2 world = glm::vec2(eye) + (screenPoint - screen * 0.5f) / PixelsPerUnit();
    return {world, 0.0f};
}

glm::vec2 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    const glm::vec2 screen = GetNode().GetWorld().ScreenSize();
    const glm::vec3 eye = GetNode().Position();
    return screen * 0.5f + (glm::vec2(worldPoint) - glm::vec2(eye)) * PixelsPerUnit();
}

} // namespace cardroom::engine
