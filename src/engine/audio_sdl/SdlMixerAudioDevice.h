#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/IAudioDevice.h"

namespace cardroom::engine {

// Sound through SDL2_mixer: each voice is a mixer channel, each short clip a decoded chunk (WAV or OGG). A long
// file (music: more than STREAM_FROM_BYTES encoded) is streamed from disk through the mixer's one music
// stream instead of being decoded into memory (a 90 s stereo piece would take 16 MB as a chunk); the voice
// that plays it owns that stream until it stops or plays something else.
class SdlMixerAudioDevice final : public IAudioDevice {
public:
    static constexpr std::uintmax_t STREAM_FROM_BYTES = 256 * 1024;

    // Opens the default output. Nullptr when there is none (logged once per run).
    static std::shared_ptr<SdlMixerAudioDevice> Open();
    ~SdlMixerAudioDevice() override;

    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file) override;
    Voice OpenVoice() override;
    void CloseVoice(Voice voice) override;
    void Play(Voice voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void SetVolume(Voice voice, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    bool IsSilent() const override { return false; }

    struct Session;

private:
    explicit SdlMixerAudioDevice(std::shared_ptr<Session> session);

    // Clips keep the mixer open while they live, so a chunk is never freed after the mixer closed.
    std::shared_ptr<Session> _session;
    std::map<Voice, std::shared_ptr<AudioClip>> _playing;
    std::vector<Voice> _freeVoices;
    int _channelCount = 0;
    // The voice playing the music stream, or -1.
    Voice _musicVoice = -1;
};

// The SDL mixer if the machine has an audio output, else the silent recording device.
std::shared_ptr<IAudioDevice> OpenAudioDeviceOrSilent();

} // namespace cardroom::engine
