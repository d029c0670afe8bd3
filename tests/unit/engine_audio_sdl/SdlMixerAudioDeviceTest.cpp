/*
 * Runs the SDL mixer device against real files: a generated WAV goes from disk through LoadClip
 * into an AudioSource that plays and stops, unreadable files give a null clip, and an unknown
 * audio driver ends in a silent device instead of a null one.
 */
#include "engine/audio_sdl/SdlMixerAudioDevice.h"

#include "engine/audio/AudioSource.h"
#include "unit/engine_audio/TestWav.h"
#include "unit/engine_storage/TempFolder.h"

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
    // The file exists and begins with the letters of a WAV header, so the refusal comes from its
    // content; Missing.wav covers the path with no file.
    std::ofstream(folder / "Broken.wav", std::ios::binary) << "RIFF junk";
    auto device = SdlMixerAudioDevice::Open();
    ASSERT_NE(device, nullptr);

    EXPECT_EQ(device->LoadClip(folder / "Broken.wav"), nullptr);
    EXPECT_EQ(device->LoadClip(folder / "Missing.wav"), nullptr);
}

TEST(SdlMixerAudioDevice, WithoutAnAudioOutputTheGameRunsSilently) {
    // The 1 overwrites the driver set for the run, and the new value stays for the process, so
    // Open has to be tested before this.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);

    auto device = OpenAudioDeviceOrSilent();

    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsSilent());
    AudioSource source(device);
    source.SetClip(device->LoadClip("/nonexistent.wav"));
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}
