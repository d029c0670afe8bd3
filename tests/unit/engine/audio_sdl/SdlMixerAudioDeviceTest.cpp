#include "engine/audio_sdl/SdlMixerAudioDevice.h"

#include "engine/audio/AudioSource.h"
#include "unit/engine/audio/TestWav.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace cardroom::engine;

// The tests run with SDL_AUDIODRIVER=dummy: a real mixer without a sound card.
TEST(SdlMixerAudioDevice, PlaysAndStopsAWavThroughAMixerChannel) {
    TempFolder folder;
    std::ofstream(folder / "Tap.wav", std::ios::binary) << MakeTestWav(2000);
    auto device = SdlMixerAudioDevice::Open();
    ASSERT_NE(device, nullptr);

    auto clip = device->LoadClip(folder / "Tap.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Tap");
    EXPECT_NEAR(static_cast<double>(clip->Length().count()), 2000.0, 5.0);

    AudioSource source(device);
    source.SetClip(clip);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(SdlMixerAudioDevice, AFileThatIsNotASoundIsRefused) {
    TempFolder folder;
    std::ofstream(folder / "Broken.wav", std::ios::binary) << "RIFF junk";
    auto device = SdlMixerAudioDevice::Open();
    ASSERT_NE(device, nullptr);

    EXPECT_EQ(device->LoadClip(folder / "Broken.wav"), nullptr);
    EXPECT_EQ(device->LoadClip(folder / "Missing.wav"), nullptr);
}

TEST(SdlMixerAudioDevice, WithoutAnAudioOutputTheGameRunsSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);

    auto device = OpenAudioDeviceOrSilent();

    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsSilent());
    AudioSource source(device);
    source.SetClip(device->LoadClip("/nonexistent.wav"));
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

// Every sound the game ships (Ogg Vorbis) decodes through the mixer at its full length; the music pieces are
// long enough not to repeat every few seconds.
TEST(SdlMixerAudioDevice, DecodesEverySoundOfTheGame) {
    auto device = SdlMixerAudioDevice::Open();
    ASSERT_NE(device, nullptr);
    const std::filesystem::path sounds = std::filesystem::path(CARDROOM_SOURCE_DIR) / "assets" / "sounds";
    int decoded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sounds)) {
        auto clip = device->LoadClip(entry.path());
        ASSERT_NE(clip, nullptr) << entry.path();
        EXPECT_GT(clip->Length().count(), 50) << entry.path();
        if (entry.path().stem().string().ends_with("Music")) {
            EXPECT_GT(clip->Length().count(), 60'000) << entry.path();
        }
        ++decoded;
    }
    EXPECT_GE(decoded, 13);
}

// Music streams through the mixer's one music stream: a second voice taking it stops the first, and an effect
// on another voice plays beside it.
TEST(SdlMixerAudioDevice, AStreamedPieceBelongsToOneVoiceAtATime) {
    auto device = SdlMixerAudioDevice::Open();
    ASSERT_NE(device, nullptr);
    const std::filesystem::path sounds = std::filesystem::path(CARDROOM_SOURCE_DIR) / "assets" / "sounds";
    AudioSource lobby(device), gameplay(device), effects(device);
    lobby.SetClip(device->LoadClip(sounds / "LobbyMusic.ogg"));
    gameplay.SetClip(device->LoadClip(sounds / "GameplayMusic.ogg"));
    effects.SetClip(device->LoadClip(sounds / "ButtonTap.ogg"));
    lobby.SetLoop(true);
    lobby.Play();
    EXPECT_TRUE(lobby.IsPlaying());
    effects.Play();
    EXPECT_TRUE(lobby.IsPlaying());
    EXPECT_TRUE(effects.IsPlaying());
    gameplay.Play();
    EXPECT_TRUE(gameplay.IsPlaying());
    EXPECT_FALSE(lobby.IsPlaying());
    gameplay.Stop();
    EXPECT_FALSE(gameplay.IsPlaying());
}
