#pragma once

#include <glm/vec2.hpp>

#include "engine/reactive/Subscription.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class FrameLoop;
}

namespace cardroom::ui {

// Scales its node, once when it is created, so that a texture of _textureSizeInPixels (100 pixels per world
// unit; layout value "textureSizeInPixels") covers the whole screen: x and y of the local scale are
// multiplied, z becomes 1. The component then removes itself at the first frame.
class FullScreenTexture : public Behaviour {
public:
    // The loop whose next frame removes the component (set by its registration).
    void SetFrameLoop(engine::FrameLoop& loop) { _frameLoop = &loop; }
    void SetTextureSizeInPixels(glm::vec2 size) { _textureSizeInPixels = size; }
    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    glm::vec2 _textureSizeInPixels{1920.0f, 1920.0f};
    engine::FrameLoop* _frameLoop = nullptr;
    engine::Subscription _removal;
};

} // namespace cardroom::ui
