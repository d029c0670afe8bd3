#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/render/Texture.h"

namespace cardroom::engine {

// Makes textures the backend can draw. Every call returns nullptr on failure (and logs why).
class ITextureLoader {
public:
    virtual ~ITextureLoader() = default;
    // An image file (PNG, JPEG).
    virtual std::shared_ptr<Texture> Load(const std::string& path) = 0;
    // An encoded image held in memory (a downloaded picture).
    virtual std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> encoded) = 0;
    // Raw pixels, 4 bytes per pixel in R, G, B, A order, rows top to bottom.
    virtual std::shared_ptr<Texture> FromPixels(int width, int height,
                                                std::span<const std::uint8_t> rgba) = 0;
};

} // namespace cardroom::engine
