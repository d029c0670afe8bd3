#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/Lifetime.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace cardroom::engine {

// A texture of one SDL renderer. It is destroyed with the last reference, unless its renderer went first
// (SDL then freed it already). A deferred texture knows its size and decodes its picture when it is first
// drawn (a renderer that rasterises only for a screenshot then holds no pixels it never draws).
class SdlTexture final : public Texture {
public:
    using Decoder = std::function<SDL_Surface*()>;

    SdlTexture(SDL_Texture* handle, glm::ivec2 size, LifetimeWatch rendererAlive, bool opaque = false)
        : _handle(handle), _size(size), _rendererAlive(std::move(rendererAlive)), _opaque(opaque) {}
    SdlTexture(Decoder decode, SDL_Renderer* renderer, glm::ivec2 size, LifetimeWatch rendererAlive)
        : _handle(nullptr), _size(size), _rendererAlive(std::move(rendererAlive)), _opaque(false),
          _decode(std::move(decode)), _renderer(renderer) {}
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    glm::ivec2 Size() const override { return _size; }
    // Decodes a deferred picture first (null when it cannot be read; it is not tried again).
    SDL_Texture* Handle() const;
    // Every pixel is fully opaque (a picture without an alpha channel, or whose alpha is 255 throughout).
    bool Opaque() const { return _opaque; }
    // A deferred picture not decoded yet.
    bool Deferred() const { return static_cast<bool>(_decode); }
    // Drawn with or without blending: an opaque picture drawn opaque needs no read of what lies below.
    void UseBlending(bool blend) const;

private:
    mutable SDL_Texture* _handle;
    glm::ivec2 _size;
    LifetimeWatch _rendererAlive;
    mutable bool _opaque;
    mutable bool _blending = true;
    mutable Decoder _decode;
    SDL_Renderer* _renderer = nullptr;
};

} // namespace cardroom::engine
