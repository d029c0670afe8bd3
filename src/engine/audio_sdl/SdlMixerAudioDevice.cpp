/*
 * Plays sound through SDL_mixer, using a voice's number as its channel number. Open starts the
 * library and hands a Session to the device, which shares it with each clip it loads; the mixer
 * closes when the last of these is gone. Play picks the path by the clip's class: chunks go to the
 * voice's own channel, streamed clips to the single music stream, whose owner is _musicVoice.
 * Stop, SetVolume and IsPlaying check that owner first.
 */
#include "engine/audio_sdl/SdlMixerAudioDevice.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/log/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace cardroom::engine {

// Its destructor undoes the steps of Open in reverse order, so a Session may be made only after
// all of them succeeded.
struct SdlMixerAudioDevice::Session {
    ~Session() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

namespace {

// The destructor body runs before _session is released, so the chunk is freed while the mixer is
// still open.
class MixerClip final : public AudioClip {
public:
    MixerClip(std::string name, std::chrono::milliseconds length, Mix_Chunk* chunk,
              std::shared_ptr<SdlMixerAudioDevice::Session> session)
        : AudioClip(std::move(name), length), chunk(chunk), _session(std::move(session)) {}
    ~MixerClip() override { Mix_FreeChunk(chunk); }

    Mix_Chunk* const chunk;

private:
    std::shared_ptr<SdlMixerAudioDevice::Session> _session;
};

// ALSA writes every failed step of opening a device to stderr ("ALSA lib pcm.c:...: Unknown PCM default"
// eight times on a machine without sound). Its error handler is replaced by one that says nothing: the
// fall-back to silence is reported once, by Open. SDL loads the same library, so the handler set here is the
// one it meets. Without ALSA on the machine there is nothing to quieten.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {
}

void QuietenAlsa() {
    // A static initialiser runs once, however often Open is called.
    static const bool quietened = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (alsa == nullptr) {
            return false;
        }
        auto setHandler =
            reinterpret_cast<int (*)(AlsaErrorHandler)>(::dlsym(alsa, "snd_lib_error_set_handler"));
        // The library stays loaded for the life of the program, with the handler in place.
        return setHandler != nullptr && setHandler(&IgnoreAlsaError) == 0;
    }();
    (void)quietened;
}
// A long file played as the mixer's music stream, decoded while it plays.
class StreamedClip final : public AudioClip {
public:
    StreamedClip(std::string name, std::chrono::milliseconds length, Mix_Music* music,
                 std::shared_ptr<SdlMixerAudioDevice::Session> session)
        : AudioClip(std::move(name), length), music(music), _session(std::move(session)) {}
    ~StreamedClip() override { Mix_FreeMusic(music); }

    Mix_Music* const music;

private:
    std::shared_ptr<SdlMixerAudioDevice::Session> _session;
};

// Maps 0..1 to the mixer's whole steps, 0 to 128: 0.5 becomes 64.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::shared_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open() {
    static std::atomic<bool> reported{false};
    auto fail = [](const std::string& what) -> std::shared_ptr<SdlMixerAudioDevice> {
        // The exchange returns the old value, so only the first failure gets past this test.
        if (!reported.exchange(true)) {
            Log::Warning("Audio: no audio output (" + what + "); the game runs silently");
        }
        return nullptr;
    };
    // Comes before SDL starts audio, as that is when ALSA would write its messages.
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return fail(SDL_GetError());
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the clean-up calls, which could change the library's error text.
        std::string error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(error);
    }
    // The mixer starts with channels of its own; dropping them makes its count match
    // _channelCount, which starts at 0.
    Mix_AllocateChannels(0);
    // The constructor is private, which make_shared cannot reach.
    return std::shared_ptr<SdlMixerAudioDevice>(new SdlMixerAudioDevice(std::make_shared<Session>()));
}

SdlMixerAudioDevice::SdlMixerAudioDevice(std::shared_ptr<Session> session) : _session(std::move(session)) {
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    // Sound is halted before _playing lets go of the clips, which may be their last owner.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    _playing.clear();
}

std::shared_ptr<AudioClip> SdlMixerAudioDevice::LoadClip(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    // On failure file_size returns the largest possible number, which would pass the size test;
    // checking the error sends such a file to Mix_LoadWAV instead, where a failure is logged. A
    // file of exactly 262144 bytes is still decoded whole.
    if (!error && bytes > STREAM_FROM_BYTES) {
        Mix_Music* music = Mix_LoadMUS(file.c_str());
        if (music == nullptr) {
            Log::Error("Audio: cannot load " + file.string() + ": " + Mix_GetError());
            return nullptr;
        }
        const double seconds = Mix_MusicDuration(music);
        // The mixer reports an unknown duration as a negative number, which becomes zero here.
        const auto length = std::chrono::milliseconds(seconds > 0.0 ? std::llround(seconds * 1000.0) : 0);
        return std::make_shared<StreamedClip>(file.stem().string(), length, music, _session);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr) {
        Log::Error("Audio: cannot load " + file.string() + ": " + Mix_GetError());
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    std::chrono::milliseconds length{0};
    // Loading converts the chunk to the output's format, so the length is worked out from the
    // output's settings, not the file's.
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0) {
        const int bytesPerSample = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
        const auto frames = chunk->alen / static_cast<Uint32>(bytesPerSample * channels);
        // With 16-bit stereo at 44100 Hz a frame is 4 bytes, so 176400 bytes are 44100 frames, or
        // 1000 ms. Widening first matters: in 32 bits the product would overflow after about 97
        // seconds.
        length = std::chrono::milliseconds(static_cast<long long>(frames) * 1000 / frequency);
    }
    return std::make_shared<MixerClip>(file.stem().string(), length, chunk, _session);
}

IAudioDevice::Voice SdlMixerAudioDevice::OpenVoice() {
    // Closed voices are used again, the latest first, before the mixer gets another channel.
    if (!_freeVoices.empty()) {
        const Voice voice = _freeVoices.back();
        _freeVoices.pop_back();
        return voice;
    }
    _channelCount = Mix_AllocateChannels(_channelCount + 1);
    // Channels are numbered from 0, so the new one is the count less one.
    return _channelCount - 1;
}

void SdlMixerAudioDevice::CloseVoice(Voice voice) {
    // Silences the voice and gives up the music stream if it had it, so the next owner starts
    // clean.
    Stop(voice);
    _freeVoices.push_back(voice);
}

void SdlMixerAudioDevice::Play(Voice voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (auto* streamed = dynamic_cast<StreamedClip*>(clip.get())) {
        Stop(voice);
        // Another voice may own the stream; stopping it also drops its entry in _playing.
        if (_musicVoice >= 0) {
            Stop(_musicVoice);
        }
        Mix_VolumeMusic(MixerVolume(volume));
        // Here the number counts plays, so 1 is once; for Mix_PlayChannel below it counts repeats,
        // so 0 is once. In both, -1 repeats until stopped.
        if (Mix_PlayMusic(streamed->music, loop ? -1 : 1) < 0) {
            Log::Warning("Audio: cannot play " + clip->Name() + ": " + Mix_GetError());
            // The stops above left _musicVoice at -1, so after a failed start no voice owns the
            // stream.
            return;
        }
        _musicVoice = voice;
        _playing[voice] = clip;
        return;
    }
    auto* mixerClip = dynamic_cast<MixerClip*>(clip.get());
    // A null clip, or one made by another kind of device, is ignored.
    if (mixerClip == nullptr) {
        return;
    }
    // Without this the music would play on beside the chunk, and SetVolume would still reach the
    // music.
    if (voice == _musicVoice) {
        Stop(voice);
    }
    Mix_HaltChannel(voice);
    Mix_Volume(voice, MixerVolume(volume));
    if (Mix_PlayChannel(voice, mixerClip->chunk, loop ? -1 : 0) < 0) {
        Log::Warning("Audio: cannot play " + clip->Name() + ": " + Mix_GetError());
        return;
    }
    // Keeps the clip alive while it sounds, even if the caller drops it. The entry remains after a
    // natural end, until the voice is stopped, closed or given another clip.
    _playing[voice] = clip;
}

void SdlMixerAudioDevice::SetVolume(Voice voice, float volume) {
    if (voice == _musicVoice) {
        Mix_VolumeMusic(MixerVolume(volume));
        return;
    }
    Mix_Volume(voice, MixerVolume(volume));
}

void SdlMixerAudioDevice::Stop(Voice voice) {
    if (voice == _musicVoice) {
        Mix_HaltMusic();
        _musicVoice = -1;
    }
    Mix_HaltChannel(voice);
    _playing.erase(voice);
}

bool SdlMixerAudioDevice::IsPlaying(Voice voice) const {
    if (voice == _musicVoice) {
        // Music that ended by itself leaves _musicVoice set, so the mixer is asked.
        return Mix_PlayingMusic() != 0;
    }
    return Mix_Playing(voice) != 0;
}

std::shared_ptr<IAudioDevice> OpenAudioDeviceOrSilent() {
    if (auto device = SdlMixerAudioDevice::Open()) {
        return device;
    }
    return std::make_shared<RecordingAudioDevice>();
}

} // namespace cardroom::engine
