#pragma once

#include <memory>

#include "engine/runtime/Lifetime.h"
#include "engine/render/Texture.h"

struct SDL_Texture;

namespace cardroom::engine {

// A texture of one SDL renderer. It is destroyed with the last reference, unless its renderer went first
// (SDL then freed it already).
class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* handle, glm::ivec2 size, LifetimeWatch rendererAlive)
        : _handle(handle), _size(size), _rendererAlive(std::move(rendererAlive)) {}
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    glm::ivec2 Size() const override { return _size; }
    SDL_Texture* Handle() const { return _handle; }

private:
    SDL_Texture* _handle;
    glm::ivec2 _size;
    LifetimeWatch _rendererAlive;
};

} // namespace cardroom::engine
