#pragma once

#include <glm/vec2.hpp>

#include "engine/reactive/Subscription.h"
#include "engine/scenegraph/Component.h"

namespace cardroom::engine {
class FrameLoop;
}

namespace cardroom::ui {

// The world position of the screen's top-right corner seen through the main camera; with a camera centred on
// the origin that is half the visible width and height. (0, 0) without a main camera.
glm::vec2 ScreenCornerInWorld(const engine::Component& component);

// Removes the component from its node at `loop`'s next frame (nothing when the node or the component is gone
// by then). Throws std::logic_error without a loop: the component was made without the application's frame
// loop (RegisterUiComponents takes it).
engine::Subscription RemoveAtNextFrame(engine::Component& component, engine::FrameLoop* loop);

} // namespace cardroom::ui
