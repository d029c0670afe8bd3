#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/IAudioDevice.h"

namespace cardroom::engine {

// A silent audio device that remembers what it was asked to play, for the headless host and for machines
// without an audio output. A clip counts as playing from its start until it is stopped or replaced (there is
// no clock here, so a clip that is not looping never ends by itself).
class RecordingAudioDevice final : public IAudioDevice {
public:
    enum class Action { Play, Stop, Volume };
    struct Event {
        Action action;
        Voice voice;
        std::string clip; // the clip's name (Play), else empty
        float volume = 0.0f;
        bool loop = false;
        bool operator==(const Event&) const = default;
    };

    // Checks that the file is a WAV or OGG file; the length is read from a WAV header.
    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file) override;
    Voice OpenVoice() override;
    void CloseVoice(Voice voice) override;
    void Play(Voice voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void SetVolume(Voice voice, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    bool IsSilent() const override { return true; }

    // A clip with no file behind it.
    static std::shared_ptr<AudioClip> MakeClip(std::string name, std::chrono::milliseconds length = {});

    const std::vector<Event>& Events() const { return _events; }
    // The names of the clips started, in order.
    std::vector<std::string> PlayedClips() const;
    // The clip a voice is playing ("" when none).
    std::string NowPlaying(Voice voice) const;
    void ClearEvents() { _events.clear(); }

private:
    std::vector<Event> _events;
    std::map<Voice, std::string> _playing;
    Voice _nextVoice = 0;
};

} // namespace cardroom::engine
