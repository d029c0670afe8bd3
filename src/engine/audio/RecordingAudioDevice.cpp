/*
 * Stands in for a real output by writing requests to an event list and keeping, per voice, the
 * name of the clip it counts as playing. Play, Stop and SetVolume add events; IsPlaying and
 * NowPlaying read only the per-voice map, so ClearEvents does not change what they answer.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include "engine/audio/SoundFileHeader.h"
#include "engine/log/Log.h"
#include "engine/storage/AtomicFile.h"

namespace cardroom::engine {

namespace {

// AudioClip's constructor is protected, so even a clip without sound data needs a subclass.
class RecordedClip final : public AudioClip {
public:
    RecordedClip(std::string name, std::chrono::milliseconds length) : AudioClip(std::move(name), length) {}
};

} // namespace

std::shared_ptr<AudioClip> RecordingAudioDevice::MakeClip(std::string name,
                                                          std::chrono::milliseconds length) {
    return std::make_shared<RecordedClip>(std::move(name), length);
}

std::shared_ptr<AudioClip> RecordingAudioDevice::LoadClip(const std::filesystem::path& file) {
    std::string error;
    auto bytes = AtomicFile::Read(file, &error);
    if (!bytes) {
        Log::Error("Audio: " + error);
        return nullptr;
    }
    auto header = SoundFileHeader::Inspect(*bytes);
    if (!header) {
        Log::Error("Audio: " + file.string() + " is not a WAV or OGG file");
        return nullptr;
    }
    // The length is zero for OGG, whose header is not searched for one.
    return MakeClip(file.stem().string(), header->length);
}

IAudioDevice::Voice RecordingAudioDevice::OpenVoice() {
    // Numbers count up from 0 and are not reused after CloseVoice.
    return _nextVoice++;
}

void RecordingAudioDevice::CloseVoice(Voice voice) {
    // Leaves no Stop event, unlike Stop itself.
    _playing.erase(voice);
}

void RecordingAudioDevice::Play(Voice voice, const std::shared_ptr<AudioClip>& clip, float volume,
                                bool loop) {
    if (!clip) {
        return;
    }
    _events.push_back({Action::Play, voice, clip->Name(), volume, loop});
    // Replaces the earlier clip's name without a Stop event for it.
    _playing[voice] = clip->Name();
}

void RecordingAudioDevice::SetVolume(Voice voice, float volume) {
    _events.push_back({Action::Volume, voice, {}, volume, false});
}

void RecordingAudioDevice::Stop(Voice voice) {
    // Recorded even when the voice was idle.
    _events.push_back({Action::Stop, voice, {}, 0.0f, false});
    _playing.erase(voice);
}

bool RecordingAudioDevice::IsPlaying(Voice voice) const {
    return _playing.count(voice) != 0;
}

std::vector<std::string> RecordingAudioDevice::PlayedClips() const {
    std::vector<std::string> names;
    for (const Event& event : _events) {
        if (event.action == Action::Play) {
            names.push_back(event.clip);
        }
    }
    return names;
}

std::string RecordingAudioDevice::NowPlaying(Voice voice) const {
    auto it = _playing.find(voice);
    return it == _playing.end() ? std::string() : it->second;
}

} // namespace cardroom::engine
