#include "engine/backends/sdl/SdlTexture.h"

#include <SDL.h>

namespace cardroom::engine {

SdlTexture::~SdlTexture() {
    if (_handle != nullptr && _rendererAlive.Alive()) {
        SDL_DestroyTexture(_handle);
    }
}

} // namespace cardroom::engine
