#pragma once

#include <memory>

#include "engine/audio/IAudioDevice.h"

namespace cardroom::engine {

// The program's audio device. Until a backend installs its own, the silent recording device is used, so
// sounds can be set up and "played" anywhere (the headless host, a machine without an audio output).
class AudioOutput {
public:
    static std::shared_ptr<IAudioDevice> Device();
    // nullptr puts the silent device back.
    static void Install(std::shared_ptr<IAudioDevice> device);
};

} // namespace cardroom::engine
