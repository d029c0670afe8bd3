/*
 * These tests drive the sound manager through its public calls and through the network's card
 * stream, then read the result from the two audio sources and the recording device. Nothing
 * happens at once: loading, settings changes and laid cards are queued, so the helpers drain the
 * dispatchers before a test looks at a clip. The constructor's order matters, since the sounds are
 * loaded and the sources handed over before the manager starts. Clips are compared by pointer with
 * those the asset manager returns.
 */
#include "lobby/SoundManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/AssetManager.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scenegraph/World.h"
#include "net/NetworkService.h"
#include "net/bodies/PlayedCardBody.h"
#include "session/SettingsModel.h"

namespace cardroom::lobby {
namespace {

using match::PlayedCardType;

// The manager over the repository's sounds (decoded by a recording device), the real settings model and a
// network service without a connection whose card stream the test sets.
class SoundManagerTest : public ::testing::Test {
protected:
    // The sounds of a label (its views need a component registry this test does not have).
    std::vector<engine::AssetLocation> SoundsOf(const std::string& label) {
        std::vector<engine::AssetLocation> sounds;
        for (const auto& location : catalogue.Locations(label)) {
            // rfind with position 0 can match only at the start, so this is a prefix test: a key
            // with "Sounds/" further inside is left out.
            if (location.primaryKey.rfind("Sounds/", 0) == 0 || location.primaryKey.rfind("Clips/", 0) == 0) {
                sounds.push_back(location);
            }
        }
        return sounds;
    }

    SoundManagerTest() {
        catalogue.LoadCatalogueFile(std::filesystem::path(CARDROOM_SOURCE_DIR) / "assets" / "catalogue.json");
        assets.LoadAssetsAsync(SoundsOf("Gameplay"), {}, {});
        assets.LoadAssetsAsync(SoundsOf("Lobby"), {}, {});
        Settle();
        manager = &world.CreateNode("SoundManager").AddComponent<SoundManager>();
        manager->SetSources(music, effects);
        manager->Construct(settings, network, assets);
        manager->Start();
        // Both switches are set explicitly, so no test depends on the defaults of the settings
        // model.
        SetSwitches(true, true);
    }

    void Settle() {
        // Work run by one queue may add work to the other, so both are drained until a whole round
        // handles nothing. The limit of 100 rounds keeps work that queues itself again from
        // hanging the test.
        for (int i = 0; i < 100 && (dispatcher.Drain() + engine::MainThreadDispatcher::Main().Drain()) > 0;
             ++i) {
        }
    }
    void SetSwitches(bool effectsOn, bool musicOn) {
        settings.SoundEffects().SetValue(effectsOn);
        settings.Music().SetValue(musicOn);
        Settle();
    }
    void LayCard(PlayedCardType type) {
        auto body = std::make_shared<net::PlayedCardBody>();
        body->playedCardData.type = type;
        network.EventStreamOf(net::WebsocketHandlingEvents::PlayedCard).SetValue(body);
        Settle();
    }
    std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return assets.GetLoadedObjectByKey("Clips/" + name).GetClip();
    }
    // Which of the card sound's four takes `clip` is (1..4), or 0.
    int CardTake(const std::shared_ptr<engine::AudioClip>& clip) {
        for (int take = 1; take <= 4; ++take) {
            // The null check comes first so that an empty source never counts as a take, even when
            // the clip looked up is itself missing.
            if (clip != nullptr && clip == Clip("CardPlayed" + std::to_string(take))) {
                return take;
            }
        }
        return 0;
    }
    bool IsCardTake(const std::shared_ptr<engine::AudioClip>& clip) { return CardTake(clip) != 0; }

    // The order of these members counts: the device, dispatcher and world come before the
    // catalogue built from them, and the catalogue before the asset manager. Destruction runs the
    // other way round.
    std::shared_ptr<engine::RecordingAudioDevice> device = std::make_shared<engine::RecordingAudioDevice>();
    engine::MainThreadDispatcher dispatcher;
    engine::World world;
    engine::AssetCatalogue catalogue{engine::AssetDecoders{nullptr, device, nullptr, &world}, dispatcher};
    shell::AssetManager assets{catalogue};
    session::SettingsModel settings;
    net::NetworkService network{
        net::NetworkServiceOptions{"127.0.0.1:8443", nullptr, {nullptr, nullptr, &dispatcher, {}, {}}, {}}};
    engine::AudioSource music{device};
    engine::AudioSource effects{device};
    // Points at the component made in the world, so the fixture doesn't delete it.
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, OnlyAttackAndDefencePlayTheCardSound) {
    struct Case {
        PlayedCardType type;
        bool plays;
    };
    for (const Case& c : {Case{PlayedCardType::Attack, true}, Case{PlayedCardType::Defence, true},
                          Case{PlayedCardType::Swapped, false}, Case{PlayedCardType::Take, false},
                          Case{PlayedCardType::Pass, false}}) {
        // Emptying the source first keeps the clip of the previous case from passing for the
        // result of this one. Without it, Swapped would still find the take that Defence started.
        manager->StopEffectsSource();
        LayCard(c.type);
        EXPECT_EQ(IsCardTake(effects.Clip()), c.plays) << match::PlayedCardTypeName(c.type);
        EXPECT_EQ(effects.IsPlaying(), c.plays) << match::PlayedCardTypeName(c.type);
    }
}

TEST_F(SoundManagerTest, CardsLaidOneAfterAnotherPlayEveryTakeOfTheCardSound) {
    std::set<int> heard;
    // The loop ends as soon as four different values are heard; 200 cards are the upper bound. An
    // unknown clip adds 0 to the set, which then fails the comparison below.
    for (int i = 0; i < 200 && heard.size() < 4; ++i) {
        LayCard(PlayedCardType::Attack);
        heard.insert(CardTake(effects.Clip()));
    }
    EXPECT_EQ(heard, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(SoundManagerTest, ADisabledSourceIgnoresEveryRequestTheCardSoundIncluded) {
    SetSwitches(false, false);
    manager->PlayButtonTapSound();
    LayCard(PlayedCardType::Attack);
    manager->PlayLobbyMusic();
    EXPECT_EQ(effects.Clip(), nullptr);
    EXPECT_EQ(music.Clip(), nullptr);
    // The device's record also catches a clip that was started and then cleared from its source.
    EXPECT_TRUE(device->PlayedClips().empty());

    SetSwitches(true, true);
    // The same manager is asked again, which shows that it follows the current setting and not the
    // one it started with.
    manager->PlayLobbyMusic();
    EXPECT_EQ(music.Clip(), Clip("LobbyMusic"));
    EXPECT_TRUE(music.Loop());
}

TEST_F(SoundManagerTest, ANewEffectCutsOffTheOneStillPlaying) {
    manager->PlayShowPopup();
    manager->PlayButtonTapSound();
    EXPECT_EQ(effects.Clip(), Clip("ButtonTap"));
    EXPECT_TRUE(effects.IsPlaying());
}

TEST_F(SoundManagerTest, StoppingClearsTheClipAndTheLooping) {
    manager->PlayGameplayMusic();
    manager->StopMusicSource();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.Clip(), nullptr);
    EXPECT_FALSE(music.Loop());
}

TEST_F(SoundManagerTest, ASoundThatIsNotLoadedYetIsSkippedAndTheNextOneLoadedPlays) {
    // Unloading after the manager was constructed gives the state in which a sound is requested
    // before its assets arrive.
    assets.Unload({}, {});
    Settle();
    EXPECT_NO_THROW(manager->PlayButtonTapSound());
    EXPECT_NO_THROW(LayCard(PlayedCardType::Attack));
    EXPECT_EQ(effects.Clip(), nullptr);

    // Only the gameplay sounds return, and no new manager is made: it has to look its clips up
    // again after the failed attempt.
    assets.LoadAssetsAsync(SoundsOf("Gameplay"), {}, {});
    Settle();
    LayCard(PlayedCardType::Attack);
    EXPECT_TRUE(IsCardTake(effects.Clip()));
}

} // namespace
} // namespace cardroom::lobby
