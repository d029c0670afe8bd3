/*
 * Manages the SDL texture behind a picture, creating it late when the picture is deferred. Until
 * Handle() has run, a deferred picture reports itself as not opaque.
 */
#include "engine/backends/sdl/SdlTexture.h"

#include "engine/backends/sdl/SdlTextureLoader.h"
#include "engine/log/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <utility>

namespace cardroom::engine {

SdlTexture::~SdlTexture() {
    if (_handle != nullptr && _rendererAlive.Alive()) {
        SDL_DestroyTexture(_handle);
    }
}

SDL_Texture* SdlTexture::Handle() const {
    if (_decode && _rendererAlive.Alive()) {
        // The decoder is taken out before it runs, so a failure is not retried and its captured
        // data is released at the end of this block.
        const Decoder decode = std::exchange(_decode, nullptr);
        SDL_Surface* surface = decode();
        if (surface == nullptr) {
            Log::Error(std::string("Cannot read a deferred picture: ") + IMG_GetError());
            return nullptr;
        }
        _opaque = SdlTextureLoader::IsOpaque(surface);
        _handle = SdlTextureLoader::MakeHandle(_renderer, surface);
        SDL_FreeSurface(surface);
    }
    return _handle;
}

void SdlTexture::UseBlending(bool blend) const {
    // Without a handle nothing is recorded, so a later call still takes effect.
    if (blend != _blending && _handle != nullptr) {
        SDL_SetTextureBlendMode(_handle, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        _blending = blend;
    }
}

} // namespace cardroom::engine
