#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

// An orthographic camera looking along +z from its node's position. Its size is half the visible height in
// world units: with 5.4 and 1080 pixels of screen height a world unit is 100 pixels. Screen points are pixels
// from the bottom-left corner, y up.
class Camera : public Component {
public:
    static constexpr float kDefaultOrthographicSize = 5.4f;

    Camera() = default;
    explicit Camera(float orthographicSize) : _orthographicSize(orthographicSize) {}
    ~Camera() override;

    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }

    // Pixels per world unit on the current screen.
    float PixelsPerUnit() const;
    // A screen point on the world plane z = 0.
    glm::vec3 ScreenToWorldPoint(glm::vec2 screenPoint) const;
    glm::vec2 WorldToScreenPoint(const glm::vec3& worldPoint) const;

protected:
    void OnAttached() override;

private:
    float _orthographicSize = kDefaultOrthographicSize;
};

} // namespace cardroom::engine
