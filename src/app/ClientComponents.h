#pragma once

#include "engine/templates/ComponentRegistry.h"

namespace cardroom::app {

// Every template component the client knows: the engine's, the audio sources, the UI framework's, the
// localized elements, and the application's own (LoadingProgressView, LogoAnimation, SoundManager).
engine::ComponentRegistry ClientComponents();

} // namespace cardroom::app
