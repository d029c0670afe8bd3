#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace cardroom::engine {

// The sound output behind audio sources: the SDL mixer, or the silent recording device of the headless host
// and of machines without an audio output. A voice plays one clip at a time; each audio source owns one.
// Main thread only.
class IAudioDevice {
public:
    using Voice = int;

    virtual ~IAudioDevice() = default;

    // A WAV or OGG file; nullptr (logged) when it is missing or not a sound.
    virtual std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file) = 0;

    virtual Voice OpenVoice() = 0;
    // Stops the voice and gives it back.
    virtual void CloseVoice(Voice voice) = 0;

    // Starts `clip` on the voice from its beginning, cutting off whatever the voice was playing. `volume` is
    // 0..1; a looping clip plays until it is stopped.
    virtual void Play(Voice voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;

    // True when nothing is heard (no audio output).
    virtual bool IsSilent() const = 0;
};

} // namespace cardroom::engine
