#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"

namespace cardroom::engine {

// One player of sounds: a clip, a volume, a looping flag and an enabled switch. It plays one clip at a time;
// Play starts the clip from its beginning and cuts off what was playing. A disabled source ignores Play and
// falls silent when it is disabled. Main thread only.
class AudioSource {
public:
    explicit AudioSource(std::shared_ptr<IAudioDevice> device = AudioOutput::Device());
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // A new clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float Volume() const { return _volume; }
    // Clamped to 0..1; applies to the sound playing.
    void SetVolume(float volume);

    bool Loop() const { return _loop; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { _loop = loop; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    // Does nothing while disabled or without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const;

private:
    std::shared_ptr<IAudioDevice> _device;
    IAudioDevice::Voice _voice;
    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _enabled = true;
};

} // namespace cardroom::engine
