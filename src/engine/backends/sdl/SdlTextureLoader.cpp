/*
 * Builds textures along two paths. The eager one decodes to a surface, which FromSurface checks
 * for opacity, turns into a texture and frees. The deferred one reads only the size from a PNG
 * header and gives SdlTexture a closure that decodes later; input whose header is not accepted
 * takes the eager path. Raw pixels are handled eagerly in either mode.
 */
#include "engine/backends/sdl/SdlTextureLoader.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backends/sdl/SdlTexture.h"
#include "engine/log/Log.h"

namespace cardroom::engine {

namespace {

// The size a PNG states in its header (the IHDR chunk right after the signature), when the bytes are one.
std::optional<glm::ivec2> PngSize(const std::uint8_t* bytes, std::size_t size) {
    static const std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the signature (8), the chunk length (4), "IHDR" (4), the width (4) and the
    // height (4). The length test must come first, as it keeps the comparisons and word() within
    // the buffer.
    if (size < 24 || std::memcmp(bytes, Signature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    // PNG stores numbers with the high byte first: 00 00 01 2C reads as 300.
    const auto word = [bytes](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
    };
    const std::uint32_t width = word(16);
    const std::uint32_t height = word(20);
    // A size out of range is no error here: the callers fall back to decoding at once. The upper
    // limit also keeps the casts to int in range.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        return std::nullopt;
    }
    return glm::ivec2(static_cast<int>(width), static_cast<int>(height));
}

} // namespace

bool SdlTextureLoader::IsOpaque(SDL_Surface* surface) {
    // Pixels that match a colour key are transparent even in a format without alpha.
    if (SDL_HasColorKey(surface)) {
        return false;
    }
    // A palette can hold an alpha for each colour, so indexed pictures go on to the pixel scan
    // although their format has no alpha channel.
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && surface->format->palette == nullptr) {
        return true;
    }
    // RGBA32 has its bytes in the order R, G, B, A on every platform, which puts alpha at x * 4 +
    // 3. If the conversion fails the answer is false, which claims nothing about the pixels.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return false;
    }
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        // Rows are found by pitch, since a row may be padded beyond its width * 4 bytes.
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

SDL_Texture* SdlTextureLoader::MakeHandle(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer, surface);
    if (handle == nullptr) {
        Log::Error(std::string("Cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    // SdlTexture starts with _blending true and skips calls that change nothing, so a new handle
    // has to start in this mode.
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    // Pictures are drawn larger and smaller than their pixels (cards in a fan, a 2x set on a small window):
    // blend neighbouring pixels instead of picking one.
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    return handle;
}

std::shared_ptr<Texture> SdlTextureLoader::FromSurface(SDL_Surface* surface, const std::string& what) {
    if (surface == nullptr) {
        Log::Error("Cannot read the image " + what + ": " + IMG_GetError());
        return nullptr;
    }
    // Opacity and size are read while the surface still exists. It is then freed before the handle
    // is checked, so the failure path releases it too.
    const bool opaque = IsOpaque(surface);
    SDL_Texture* handle = MakeHandle(_renderer, surface);
    const glm::ivec2 size(surface->w, surface->h);
    SDL_FreeSurface(surface);
    if (handle == nullptr) {
        Log::Error("Cannot make a texture of " + what);
        return nullptr;
    }
    ++_made;
    return std::make_shared<SdlTexture>(handle, size, _rendererAlive, opaque);
}

std::shared_ptr<Texture> SdlTextureLoader::Load(const std::string& path) {
    if (_defer) {
        // A missing or short file yields fewer than 24 bytes, which PngSize refuses; the eager
        // load below then reports any failure.
        std::uint8_t header[24] = {};
        std::ifstream file(path, std::ios::binary);
        file.read(reinterpret_cast<char*>(header), sizeof header);
        if (const auto size = PngSize(header, static_cast<std::size_t>(file.gcount()))) {
            ++_made;
            // Only the path is captured, so the file is opened again at the first draw and must
            // still be there.
            return std::make_shared<SdlTexture>([path] { return IMG_Load(path.c_str()); }, _renderer, *size,
                                                _rendererAlive);
        }
    }
    return FromSurface(IMG_Load(path.c_str()), path);
}

std::shared_ptr<Texture> SdlTextureLoader::Decode(std::span<const std::uint8_t> encoded) {
    if (_defer) {
        if (const auto size = PngSize(encoded.data(), encoded.size())) {
            // The span's memory belongs to the caller and may be gone by the first draw, so the
            // bytes are copied. Sharing them keeps copies of the closure from copying the buffer.
            auto bytes = std::make_shared<const std::vector<std::uint8_t>>(encoded.begin(), encoded.end());
            ++_made;
            return std::make_shared<SdlTexture>(
                [bytes] {
                    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
                    // The 1 makes SDL_image close the stream, also when decoding fails.
                    return stream != nullptr ? IMG_Load_RW(stream, 1) : nullptr;
                },
                _renderer, *size, _rendererAlive);
        }
    }
    SDL_RWops* stream = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
    return FromSurface(stream != nullptr ? IMG_Load_RW(stream, 1) : nullptr, "in memory");
}

std::shared_ptr<Texture> SdlTextureLoader::FromPixels(int width, int height,
                                                      std::span<const std::uint8_t> rgba) {
    // Four bytes per pixel: 100x50 needs 20000. A larger buffer is accepted and its tail ignored.
    // The cast widens the product before it can overflow an int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Log::Error("Cannot make a texture: the pixel buffer is smaller than its size says");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return FromSurface(nullptr, "from pixels");
    }
    // Source rows are tightly packed while surface rows are pitch bytes apart, so each is copied
    // by itself. At width 100, row 2 starts at source byte 800.
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    rgba.data() + static_cast<std::size_t>(y) * width * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    return FromSurface(surface, "from pixels");
}

} // namespace cardroom::engine
