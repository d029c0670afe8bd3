#include "engine/backends/sdl/SdlTextureLoader.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backends/sdl/SdlTexture.h"
#include "engine/log/Log.h"

namespace cardroom::engine {

namespace {

// Whether every pixel of the picture is fully opaque.
bool IsOpaque(SDL_Surface* surface) {
    if (SDL_HasColorKey(surface)) {
        return false;
    }
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && surface->format->palette == nullptr) {
        return true;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return false;
    }
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
        }
    }
    SDL_FreeSurface(rgba);
    return opaque;
}

} // namespace

std::shared_ptr<Texture> SdlTextureLoader::FromSurface(SDL_Surface* surface, const std::string& what) {
    if (surface == nullptr) {
        Log::Error("Cannot read the image " + what + ": " + IMG_GetError());
        return nullptr;
    }
    const bool opaque = IsOpaque(surface);
    SDL_Texture* handle = SDL_CreateTextureFromSurface(_renderer, surface);
    const glm::ivec2 size(surface->w, surface->h);
    SDL_FreeSurface(surface);
    if (handle == nullptr) {
        Log::Error("Cannot make a texture of " + what + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    // Pictures are drawn larger and smaller than their pixels (cards in a fan, a 2x set on a small window):
    // blend neighbouring pixels instead of picking one.
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    ++_made;
    return std::make_shared<SdlTexture>(handle, size, _rendererAlive, opaque);
}

std::shared_ptr<Texture> SdlTextureLoader::Load(const std::string& path) {
    return FromSurface(IMG_Load(path.c_str()), path);
}

std::shared_ptr<Texture> SdlTextureLoader::Decode(std::span<const std::uint8_t> encoded) {
    SDL_RWops* stream = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
    return FromSurface(stream != nullptr ? IMG_Load_RW(stream, 1) : nullptr, "in memory");
}

std::shared_ptr<Texture> SdlTextureLoader::FromPixels(int width, int height,
                                                      std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Log::Error("Cannot make a texture: the pixel buffer is smaller than its size says");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return FromSurface(nullptr, "from pixels");
    }
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    rgba.data() + static_cast<std::size_t>(y) * width * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    return FromSurface(surface, "from pixels");
}

} // namespace cardroom::engine
