/*
 * Wraps the camera on its own node: creation looks it up and copies its orthographic size, and
 * conversions go through Camera(), which throws without one, while the size then keeps its
 * default.
 */
#include "ui/UiCamera.h"

#include <stdexcept>

#include "engine/scenegraph/Node.h"

namespace cardroom::ui {

void UiCamera::OnCreated() {
    _camera = GetNode().GetComponent<engine::Camera>();
    if (_camera != nullptr) {
        _orthographicSize = _camera->OrthographicSize();
    }
}

engine::Camera& UiCamera::Camera() const {
    if (_camera == nullptr) {
        throw std::logic_error("The UI camera \"" + GetNode().Path() + "\" has no Camera on its node.");
    }
    return *_camera;
}

glm::vec3 UiCamera::ScreenToWorldPosition(glm::vec2 screenPosition) const {
    return Camera().ScreenToWorldPoint(screenPosition);
}

} // namespace cardroom::ui
