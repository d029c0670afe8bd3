/*
 * Builds a small running game for the gameplay tests: a world with a camera and one opponent's
 * seat, a frame loop on a virtual clock, and the shipped assets. A test first calls MakePool, then
 * MakeTable or MakeDeckPileAndHand as needed, because both are given the pool. It then sets values
 * on the model and advances time with Frames or Settle; the observers run during those frames, the
 * controllers start card movements, and the shared tween manager carries them on. Time stands
 * still between those calls, so a test can look at the state at an exact moment.
 */
#pragma once

#include "engine/assets/AssetCatalogue.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/assets/Resources.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/process/ApplicationEvents.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/Scene.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ViewTemplate.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/ConfigValues.h"
#include "gameplay/cards/CardComponents.h"
#include "gameplay/cards/CardPool.h"
#include "gameplay/cards/CardView.h"
#include "gameplay/cards/ScenePoint.h"
#include "gameplay/deck/BitaController.h"
#include "gameplay/deck/BitaView.h"
#include "gameplay/deck/DeckView.h"
#include "gameplay/deck/DeckViewController.h"
#include "gameplay/hand/HandController.h"
#include "gameplay/table/TableController.h"
#include "match/GameplayModel.h"
#include "net/responses/AuthenticateResponseBody.h"
#include "session/ProfileModel.h"
#include "shell/AssetManager.h"
#include "ui/UiComponents.h"

#include "unit/engine/assets/AssetFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gameplay_test {

using namespace cardroom;
using gameplay::CardPlacement;
using gameplay::ICardView;

inline const std::filesystem::path kAssets = std::filesystem::path(CARDROOM_SOURCE_DIR) / "assets";

// A shipped configuration asset, read as the controllers read it.
inline nlohmann::json ShippedConfiguration(const std::string& path) {
    engine::AssetCatalogue catalogue;
    // EXPECT, since the ASSERT macros return without a value and do not fit a function that
    // returns one; the fixture's constructor has the same limit.
    EXPECT_TRUE(catalogue.LoadCatalogueFile(kAssets / "catalogue.json"));
    engine::Resources resources(catalogue);
    return gameplay::config::Load(resources, path);
}

// Gives the frame loop a platform that draws nothing, reports no events and never asks to quit.
// Waiting returns at once, so tests on the virtual clock take no real time for it.
class NullBackend final : public engine::IPlatformBackend {
public:
    void PollEvents() override {}
    void Render() override {}
    void WaitForEvents(std::chrono::milliseconds) override {}
    void Wake() override {}
    bool QuitRequested() const override { return false; }
};

// The shipped card assets (deck data, faces, the card template, the configurations) in a world of the given
// screen size with the engine's camera, a frame loop on a virtual clock of 1/16 s frames, and the gameplay
// scene's card pool made and ready. The main-thread dispatcher is the program's, as the model's observers
// take delivery there.
class GameplayFixture {
public:
    static constexpr const char* Me = "u-1001";
    static constexpr const char* Bot = "b-2";
    static constexpr glm::vec3 kSeatPosition{-3.0f, 4.0f, 0.0f};
    // 1/16 s is exact in binary, so adding up frames brings no rounding: 16 frames are exactly 1
    // s.
    static constexpr double kFrame = 0.0625;

    // `drawn`: real pictures and a headless backend that can take screenshots (else only the pictures' sizes).
    explicit GameplayFixture(glm::vec2 screen = {1920.0f, 1080.0f}, bool drawn = false)
        : headless(drawn ? std::make_unique<engine::HeadlessBackend>(
                               world, engine::HeadlessBackendOptions{.width = int(screen.x), .height = int(screen.y)})
                         : nullptr),
          loop(headless ? static_cast<engine::IPlatformBackend&>(*headless) : backend, engine::MainThreadDispatcher::Main(),
               headless ? static_cast<engine::IClock&>(headless->Clock()) : clock,
               {.virtualFrameTime = engine::Seconds(kFrame)}, &tweens),
          catalogue({headless ? &headless->Textures() : static_cast<engine::ITextureLoader*>(&textures),
                     std::make_shared<engine::RecordingAudioDevice>(), &registry, &world},
                    engine::MainThreadDispatcher::Main()) {
        world.SetScreenSize(screen);
        cameraNode = &world.CreateNode("Main Camera");
        world.SetMainCamera(&cameraNode->AddComponent<engine::Camera>());
        // Replaces the registry's contents, so the ui and card components have to be registered
        // after it. The catalogue was given this object's address earlier and sees the result.
        registry = engine::ComponentRegistry::WithEngineComponents();
        ui::RegisterUiComponents(registry, loop);
        gameplay::RegisterCardComponents(registry);
        EXPECT_TRUE(catalogue.LoadCatalogueFile(kAssets / "catalogue.json"));
        seat = &world.CreateNode("Seat " + std::string(Bot));
        seat->SetPosition(kSeatPosition);
        model.AddPlayerTransform(Bot, *seat);
        net::AuthenticateResponseBody me;
        me.userId = Me;
        profile.Initialize(me);
    }

    // The table was built on *pool and goes first. The dispatcher outlives the fixture, so
    // callbacks still queued are run off here, while the model and the world they may refer to
    // exist; otherwise the next test would run them. Their exceptions are dropped.
    ~GameplayFixture() {
        table.reset();
        pool.reset();
        engine::MainThreadDispatcher::Main().Drain([](std::exception_ptr) {});
    }

    // Loads what the card pool needs and makes the pool; runs frames until it is ready.
    void MakePool() {
        std::vector<engine::AssetLocation> locations;
        for (const char* key : {"Cards", "Icons/Trump", "Table", "Sprites/Felt", "Scenes/Gameplay", "CardData", "Card"}) {
            // Each key must be in the shipped catalogue, since the result of Locate is
            // dereferenced at once.
            locations.push_back(*catalogue.Locate(key));
        }
        bool loaded = false;
        assets.LoadAssetsAsync(locations, {}, [&] { loaded = true; });
        // Loading finishes while frames run, so the loop has to turn until the callback has fired;
        // after 5 s the assertion fails instead of hanging.
        ASSERT_TRUE(loop.RunUntil([&] { return loaded; }, engine::Seconds(5)));
        pool = std::make_shared<gameplay::CardPool>(assets, catalogue, scene);
        pool->Initialize();
        ASSERT_TRUE(loop.RunUntil([&] { return pool->Initialized().Value(); }, engine::Seconds(5)));
    }

    void MakeTable() {
        table = std::make_shared<gameplay::TableController>(model, profile, *pool, resources, scene, events);
        table->Initialize();
        Frames(1);
    }

    // The deck view and the discard pile of a small screen template, with their controllers, and the hand.
    void MakeDeckPileAndHand() {
        // The refs give paths from the root of the template, such as "Deck/Stack". Stack starts
        // active, Empty and Pile inactive, which is the state the tests begin from: a full-looking
        // deck and no discard pile.
        auto parsed = engine::ViewTemplate::Parse("TestScreen", R"({"name": "TestScreen",
            "components": [{"type": "Canvas", "values": {"sortingOrder": 0}}],
            "children": [
              {"name": "Deck", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [140, -110],
                                        "sizeDelta": [142, 196]},
               "components": [{"type": "DeckView", "refs": {"trumpCard": "Deck/Stack/TrumpCard", "trumpIcon": "Deck/Empty/Icon",
                                                          "deck": "Deck/Stack", "emptyDeck": "Deck/Empty"}}],
               "children": [{"name": "Stack", "rect": {"sizeDelta": [142, 196]},
                             "children": [{"name": "TrumpCard", "rotation": [0, 0, -90],
                                           "rect": {"anchoredPosition": [0, -62], "sizeDelta": [132, 185]},
                                           "components": [{"type": "Image"}]},
                                          {"name": "Picture", "rect": {"sizeDelta": [142, 196]},
                                           "components": [{"type": "Image", "values": {"sprite": "Table/DeckStack"}}]}]},
                            {"name": "Empty", "active": false, "rect": {"sizeDelta": [132, 185]},
                             "components": [{"type": "Image", "values": {"sprite": "Table/DeckEmpty"}}],
                             "children": [{"name": "Icon", "rect": {"sizeDelta": [72, 72]},
                                           "components": [{"type": "Image"}]}]}]},
              {"name": "Bita", "rect": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [-140, -110],
                                        "sizeDelta": [192, 222]},
               "components": [{"type": "BitaView", "refs": {"position": "Bita", "container": "Bita/Pile"}}],
               "children": [{"name": "Pile", "active": false, "rect": {"sizeDelta": [192, 222]},
                             "components": [{"type": "Image", "values": {"sprite": "Table/Discard"}}]}]}]})",
                                                  registry);
        ASSERT_TRUE(parsed) << parsed.error;
        screenTemplate = parsed.value;
        engine::Node& screenNode = screenTemplate->Instantiate(world, nullptr, {.sprites = &catalogue});
        scene.AddRoot(screenNode);
        // Lays the rects out at once, so that positions read from the deck and the pile are valid
        // before the first frame.
        world.UpdateLayout();
        deckView = screenNode.Find("Deck")->GetComponent<gameplay::DeckView>();
        bitaView = screenNode.Find("Bita")->GetComponent<gameplay::BitaView>();
        deck = std::make_shared<gameplay::DeckViewController>(model, assets, catalogue);
        deck->Initialize(*deckView);
        bita = std::make_shared<gameplay::BitaController>(model, *pool, resources, scene);
        bita->Initialize(*bitaView);
        // Takes the deck controller, so it has to be made after it.
        hand = std::make_shared<gameplay::HandController>(*deck, model, *pool, resources, scene, loop, events);
        hand->Initialize();
        Frames(1);
    }

    // Advances by count x 0.0625 s; the 1.5 s of Settle are 24 such frames.
    void Frames(int count) { loop.RunFrames(count); }
    // Long enough for every card movement (the longest transition with its pause is well under a second).
    void Settle() { loop.RunFor(engine::Seconds(1.5)); }

    // Needs MakePool first, and throws std::invalid_argument for a code that is not in the deck.
    ICardView& Card(const std::string& code) { return pool->GetCardWithCode(code); }

    // Makes a new vector for each call, ready to hand to TurnData. In an entry such as {"9C", ""}
    // the empty second code is an attack card without a defence.
    std::shared_ptr<match::TurnDataPtr::element_type> TableOf(std::vector<match::TurnDataCard> entries) {
        return std::make_shared<std::vector<match::TurnDataCard>>(std::move(entries));
    }

    // Order matters from here on: members are built top to bottom and destroyed bottom to top. The
    // tween manager comes first because the loop gets its address, and the world before the
    // backends because the headless one is built on it.
    engine::TweenManager tweens;
    engine::TweenManager::Use useTweens{tweens};
    engine::World world;
    std::unique_ptr<engine::HeadlessBackend> headless;
    NullBackend backend;
    engine::VirtualClock clock;
    // The constructor picks the headless backend and clock or the plain ones, so all three must
    // already exist above it.
    engine::FrameLoop loop;
    engine::Node* cameraNode = nullptr;
    engine::Node* seat = nullptr;
    engine::Scene scene{world, "Gameplay", 1};
    engine::ComponentRegistry registry;
    assets_test::HeaderTextureLoader textures;
    engine::AssetCatalogue catalogue;
    engine::Resources resources{catalogue};
    shell::AssetManager assets{catalogue};
    engine::ApplicationEvents events;
    match::GameplayModel model;
    session::ProfileModel profile;
    std::shared_ptr<gameplay::CardPool> pool;
    std::shared_ptr<gameplay::TableController> table;
    std::shared_ptr<const engine::ViewTemplate> screenTemplate;
    // Found in the screen's nodes and not owned here; null until MakeDeckPileAndHand has run.
    gameplay::DeckView* deckView = nullptr;
    gameplay::BitaView* bitaView = nullptr;
    std::shared_ptr<gameplay::DeckViewController> deck;
    std::shared_ptr<gameplay::BitaController> bita;
    std::shared_ptr<gameplay::HandController> hand;
};

} // namespace gameplay_test
