#pragma once

#include "engine/templates/ComponentRegistry.h"

namespace cardroom::engine {
class FrameLoop;
}

namespace cardroom::app {

// Every template component the client knows: the engine's, the audio sources, the UI framework's, the
// localized elements, and the application's own (LoadingProgressView, LogoAnimation, SoundManager). The
// components that act on a later frame use `frameLoop`.
engine::ComponentRegistry ClientComponents(engine::FrameLoop& frameLoop);

} // namespace cardroom::app
