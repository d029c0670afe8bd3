#pragma once

#include "engine/scenegraph/Camera.h"
#include "ui/Behaviour.h"
#include "ui/IUiCamera.h"

namespace cardroom::ui {

// Beside a Camera on the same node; its orthographic size is read when it is created.
class UiCamera : public Behaviour, public IUiCamera {
public:
    engine::Camera& Camera() const override;
    float OrthographicSize() const override { return _orthographicSize; }
    glm::vec3 ScreenToWorldPosition(glm::vec2 screenPosition) const override;

protected:
    void OnCreated() override;

private:
    engine::Camera* _camera = nullptr;
    float _orthographicSize = engine::Camera::kDefaultOrthographicSize;
};

} // namespace cardroom::ui
