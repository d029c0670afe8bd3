#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace cardroom::engine {
class Camera;
}

namespace cardroom::ui {

// The scene's UI camera: turns pointer positions into world positions.
class IUiCamera {
public:
    virtual ~IUiCamera() = default;
    virtual engine::Camera& Camera() const = 0;
    virtual float OrthographicSize() const = 0;
    // A screen point (pixels from the bottom-left, y up) on the world plane z = 0.
    virtual glm::vec3 ScreenToWorldPosition(glm::vec2 screenPosition) const = 0;
};

} // namespace cardroom::ui
