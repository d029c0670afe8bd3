/*
 * Checks sound playback without a sound card. Sources play through a recording device, which logs
 * each action and shows what every voice is playing, so the tests read results from the device as
 * well as from the source. Further tests cover recognising sound files from their first bytes, and
 * building sources from a view template.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SoundFileHeader.h"
#include "engine/scenegraph/World.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ViewTemplate.h"

#include "TestWav.h"

#include <gtest/gtest.h>

using namespace cardroom::engine;
using Action = RecordingAudioDevice::Action;

TEST(AudioSource, PlayStartsTheClipWithTheSourcesVolumeAndLooping) {
    auto device = std::make_shared<RecordingAudioDevice>();
    AudioSource music(device);
    music.SetClip(RecordingAudioDevice::MakeClip("LobbyMusic"));
    music.SetVolume(0.4f);
    music.SetLoop(true);

    music.Play();

    ASSERT_EQ(device->Events().size(), 1u);
    const auto& played = device->Events().front();
    EXPECT_EQ(played.action, Action::Play);
    EXPECT_EQ(played.clip, "LobbyMusic");
    EXPECT_FLOAT_EQ(played.volume, 0.4f);
    EXPECT_TRUE(played.loop);
    EXPECT_TRUE(music.IsPlaying());
}

TEST(AudioSource, ADisabledSourceIgnoresPlayAndDisablingSilencesIt) {
    auto device = std::make_shared<RecordingAudioDevice>();
    AudioSource effects(device);
    effects.SetClip(RecordingAudioDevice::MakeClip("ButtonTap"));
    effects.Play();

    effects.SetEnabled(false);
    EXPECT_FALSE(effects.IsPlaying());
    effects.Play();

    // The Play made while disabled was dropped, not kept for later. Enabling does not restart the
    // clip either: the second entry below comes from the explicit Play after it.
    EXPECT_EQ(device->PlayedClips(), std::vector<std::string>{"ButtonTap"});
    effects.SetEnabled(true);
    effects.Play();
    EXPECT_EQ(device->PlayedClips(), (std::vector<std::string>{"ButtonTap", "ButtonTap"}));
}

TEST(AudioSource, ANewClipCutsOffTheOneStillPlaying) {
    auto device = std::make_shared<RecordingAudioDevice>();
    AudioSource effects(device);
    AudioSource music(device);
    music.SetClip(RecordingAudioDevice::MakeClip("GameplayMusic"));
    music.Play();

    effects.SetClip(RecordingAudioDevice::MakeClip("PopupShow"));
    effects.Play();
    effects.SetClip(RecordingAudioDevice::MakeClip("CardPlayed"));
    effects.Play();

    // The test does not assume which voice number each source received: whichever of the first two
    // holds the music, the other must hold the effect's latest clip.
    EXPECT_EQ(device->NowPlaying(0) == "GameplayMusic" ? device->NowPlaying(1) : device->NowPlaying(0),
              "CardPlayed");
    EXPECT_TRUE(music.IsPlaying()) << "each source has its own voice";
}

TEST(SoundFileHeader, TellsSoundsFromOtherBytes) {
    const std::string wav = MakeTestWav(250);
    struct Case {
        const char* name;
        std::string bytes;
        bool isSound;
        long long lengthMs;
    };
    const Case cases[] = {
        {"wav", wav, true, 250},
        {"ogg", std::string("OggS\0\2", 6), true, 0},
        {"wav cut inside the samples", wav.substr(0, 44 + 1600), true, 50},
        {"wav cut inside its format chunk", wav.substr(0, 24), false, 0},
        {"png", "\x89PNG\r\n\x1a\n", false, 0},
        {"empty", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto header = SoundFileHeader::Inspect(c.bytes);
        ASSERT_EQ(header.has_value(), c.isSound);
        if (header) {
            EXPECT_EQ(header->length.count(), c.lengthMs);
        }
    }
}

TEST(AudioSourceComponent, ATemplateMakesASourceWithItsValues) {
    World world;
    ComponentRegistry registry;
    // The registry starts empty, so the AudioSource type must be registered before the template
    // that names it is parsed.
    RegisterAudioComponents(registry);
    auto parsed = ViewTemplate::Parse("SoundManager", R"({"name": "SoundManager", "children": [
        {"name": "Music", "components": [{"type": "AudioSource", "values": {"volume": 0.5, "loop": true}}]},
        {"name": "Effects", "components": [{"type": "AudioSource", "values": {"enabled": false}}]}]})",
                                      registry);
    ASSERT_TRUE(parsed) << parsed.error;

    Node& manager = parsed.value->Instantiate(world, nullptr);

    auto* music = manager.Find("Music")->GetComponent<AudioSourceComponent>();
    auto* effects = manager.Find("Effects")->GetComponent<AudioSourceComponent>();
    ASSERT_TRUE(music && effects);
    EXPECT_FLOAT_EQ(music->Source().Volume(), 0.5f);
    EXPECT_TRUE(music->Source().Loop());
    EXPECT_TRUE(music->Source().Enabled());
    EXPECT_FALSE(effects->Source().Enabled());
    // Enabling the component passes through to the source it owns.
    effects->SetEnabled(true);
    EXPECT_TRUE(effects->Source().Enabled());
}
