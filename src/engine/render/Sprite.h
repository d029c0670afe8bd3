#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace cardroom::engine {

// A region of a texture with a pivot, drawn at 100 pixels per world unit unless told otherwise.
struct Sprite {
    std::shared_ptr<Texture> texture;
    // x, y, width, height in texture pixels, y down from the texture's top-left corner.
    glm::vec4 rect{0.0f};
    // The point of the region that sits at the node's position, (0, 0) bottom-left, (1, 1) top-right.
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    static Sprite FromTexture(std::shared_ptr<Texture> texture) {
        Sprite sprite;
        const glm::ivec2 size = texture ? texture->Size() : glm::ivec2(0);
        sprite.rect = {0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
        sprite.texture = std::move(texture);
        return sprite;
    }

    bool IsValid() const { return texture != nullptr; }
    glm::vec2 PixelSize() const { return {rect.z, rect.w}; }
    glm::vec2 WorldSize() const { return PixelSize() / pixelsPerUnit; }
};

} // namespace cardroom::engine
