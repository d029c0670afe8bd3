#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/Lifetime.h"
#include "engine/render/ITextureLoader.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace cardroom::engine {

// Textures of one SDL renderer from files, encoded bytes or raw pixels (SDL_image decodes). With deferred
// decoding a PNG file or buffer is read for its size only and decoded when it is first drawn.
class SdlTextureLoader final : public ITextureLoader {
public:
    SdlTextureLoader(SDL_Renderer* renderer, LifetimeWatch rendererAlive)
        : _renderer(renderer), _rendererAlive(std::move(rendererAlive)) {}

    std::shared_ptr<Texture> Load(const std::string& path) override;
    std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> encoded) override;
    std::shared_ptr<Texture> FromPixels(int width, int height, std::span<const std::uint8_t> rgba) override;

    void DeferDecoding(bool defer) { _defer = defer; }

    // How many textures were made so far (a redraw is due after a new one, even at an old address).
    std::uint64_t MadeCount() const { return _made; }

    // Takes ownership of the surface (freed here).
    std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, const std::string& what);

    // Whether every pixel of the picture is fully opaque.
    static bool IsOpaque(SDL_Surface* surface);
    // A blended, linearly scaled texture of the surface (which stays the caller's); null on failure (logged).
    static SDL_Texture* MakeHandle(SDL_Renderer* renderer, SDL_Surface* surface);

private:
    SDL_Renderer* _renderer;
    LifetimeWatch _rendererAlive;
    std::uint64_t _made = 0;
    bool _defer = false;
};

} // namespace cardroom::engine
