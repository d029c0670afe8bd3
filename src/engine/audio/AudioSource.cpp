/*
 * Drives one voice of a shared device, opened in the constructor and closed in the destructor; the
 * source's own pointer keeps the device alive until then. Whether a sound is playing is asked of
 * the device each time, not remembered here.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace cardroom::engine {

AudioSource::AudioSource(std::shared_ptr<IAudioDevice> device)
    : _device(device ? std::move(device) : AudioOutput::Device()), _voice(_device->OpenVoice()) {
}

AudioSource::~AudioSource() {
    _device->CloseVoice(_voice);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) {
        return;
    }
    if (IsPlaying()) {
        _device->Stop(_voice);
    }
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // Kept even when nothing plays, since Play passes it on: 1.5 is stored as 1.
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (IsPlaying()) {
        _device->SetVolume(_voice, _volume);
    }
}

void AudioSource::SetEnabled(bool enabled) {
    if (enabled == _enabled) {
        return;
    }
    _enabled = enabled;
    if (!enabled && IsPlaying()) {
        _device->Stop(_voice);
    }
}

void AudioSource::Play() {
    if (!_enabled || !_clip) {
        return;
    }
    _device->Play(_voice, _clip, _volume, _loop);
}

void AudioSource::Stop() {
    _device->Stop(_voice);
}

bool AudioSource::IsPlaying() const {
    return _device->IsPlaying(_voice);
}

} // namespace cardroom::engine
