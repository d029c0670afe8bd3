#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/render/ITextureLoader.h"

namespace cardroom::engine {

// What game code and tests need of a backend's drawing side, the same for the window and the headless host.
class IGraphicsBackend {
public:
    virtual ~IGraphicsBackend() = default;
    virtual ITextureLoader& Textures() = 0;
    // The drawable size in pixels.
    virtual glm::ivec2 ScreenSize() const = 0;
    // Draws the current state of the world and writes it as a PNG; false (logged) when that fails.
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

} // namespace cardroom::engine
