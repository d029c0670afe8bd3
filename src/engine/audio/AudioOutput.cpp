/*
 * Holds the one shared device pointer in a function-local static, created at first use with the
 * silent device in it.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/audio/RecordingAudioDevice.h"

namespace cardroom::engine {

namespace {

std::shared_ptr<IAudioDevice>& Current() {
    static std::shared_ptr<IAudioDevice> device = std::make_shared<RecordingAudioDevice>();
    return device;
}

} // namespace

std::shared_ptr<IAudioDevice> AudioOutput::Device() {
    return Current();
}

void AudioOutput::Install(std::shared_ptr<IAudioDevice> device) {
    // Audio sources made earlier keep the device they were given.
    Current() = device ? std::move(device) : std::make_shared<RecordingAudioDevice>();
}

} // namespace cardroom::engine
