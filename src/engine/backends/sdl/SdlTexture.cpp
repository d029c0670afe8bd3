#include "engine/backends/sdl/SdlTexture.h"

#include <SDL.h>

namespace cardroom::engine {

SdlTexture::~SdlTexture() {
    if (_handle != nullptr && _rendererAlive.Alive()) {
        SDL_DestroyTexture(_handle);
    }
}

void SdlTexture::UseBlending(bool blend) const {
    if (blend != _blending && _handle != nullptr) {
        SDL_SetTextureBlendMode(_handle, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        _blending = blend;
    }
}

} // namespace cardroom::engine
