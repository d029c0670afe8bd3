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
    SdlTexture(SDL_Texture* handle, glm::ivec2 size, LifetimeWatch rendererAlive, bool opaque = false)
        : _handle(handle), _size(size), _rendererAlive(std::move(rendererAlive)), _opaque(opaque) {}
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    glm::ivec2 Size() const override { return _size; }
    SDL_Texture* Handle() const { return _handle; }
    // Every pixel is fully opaque (a picture without an alpha channel, or whose alpha is 255 throughout).
    bool Opaque() const { return _opaque; }
    // Drawn with or without blending: an opaque picture drawn opaque needs no read of what lies below.
    void UseBlending(bool blend) const;

private:
    SDL_Texture* _handle;
    glm::ivec2 _size;
    LifetimeWatch _rendererAlive;
    bool _opaque;
    mutable bool _blending = true;
};

} // namespace cardroom::engine
