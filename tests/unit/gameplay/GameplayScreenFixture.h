#pragma once

// The gameplay scene as the application builds it (its installer and initializer: the view framework, the
// gameplay model, the game service, the card pool, the table, the gameplay screen and its loading pop-up) on
// the headless backend over the repository's assets, with the application's models and services real and the
// network talking to a fake realtime transport: the test plays the server by setting the model's values and the
// event streams, and reads the moves the screen published on the room channel.

#include "app/Application.h"
#include "app/ApplicationInstaller.h"
#include "app/ApplicationSettingsInstaller.h"
#include "app/ClientComponents.h"
#include "app/scenes/SceneInstallers.h"
#include "economy/EconomyComponents.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Resources.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/di/Context.h"
#include "engine/input/InputSystem.h"
#include "engine/process/ApplicationEvents.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/Scene.h"
#include "engine/settings/Settings.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/cards/CardPool.h"
#include "gameplay/cards/ICardView.h"
#include "gameplay/hand/HandController.h"
#include "gameplay/popups/PopupWindows.h"
#include "lobby/LocalizationController.h"
#include "lobby/settings/DeckFaceSetting.h"
#include "match/IGameplayModel.h"
#include "match/InGameModel.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/GameEndBody.h"
#include "net/bodies/ReconnectGameStateBody.h"
#include "net/bodies/StartGameBody.h"
#include "reporting/AnalyticsEventLogger.h"
#include "session/ProfileModel.h"
#include "session/SessionService.h"
#include "session/SettingsModel.h"
#include "shell/AssetManager.h"
#include "shell/ISceneLoader.h"
#include "shell/LoadingProgressView.h"
#include "shell/SceneInitializer.h"
#include "ui/ISoundManager.h"
#include "ui/LayerContainer.h"
#include "ui/WindowManager.h"

#include "support/FakeHttpClient.h"
#include "support/FakeWebSocketTransport.h"
#include "support/MemoryKeyValueStore.h"
#include "support/TempFolder.h"
#include "engine/storage/DataDirectory.h"
#include "unit/lobby/LobbyScreensFixture.h"
#include "unit/session/SessionFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gameplay_test {

using namespace cardroom;
using gameplay::ICardView;
using lobby::test::RecordingSceneLoader;
using lobby::test::RecordingSoundManager;

// The player and the bots in the seats left, top and right, in the room ROOM.
inline constexpr const char* ME = "u-42";
inline constexpr const char* ROOM = "r-7";
inline constexpr const char* LEFT = "b-1";
inline constexpr const char* TOP = "b-2";
inline constexpr const char* RIGHT = "b-3";

// A playable card of the server's list.
inline match::ValidCardData Entry(const std::string& card, std::vector<std::string> targets, bool canSwap = false) {
    return match::ValidCardData(canSwap, card, std::move(targets));
}

class GameplayScreenFixture : public ::testing::Test {
protected:

    GameplayScreenFixture() {
        registry = app::ClientComponents(loop);
        lobby::LocalizationController::ResetForTesting();
    }

    ~GameplayScreenFixture() override {
        session::test::DrainAll(engine::MainThreadDispatcher::Main());
        sceneContext.Dispose();
        app.Dispose();
        owned.reset();
        sockets->RunPending();
        session::test::DrainAll(engine::MainThreadDispatcher::Main());
        lobby::LocalizationController::SetCatalogue(nullptr);
        lobby::LocalizationController::ResetForTesting();
    }

    // The application's side, then the gameplay scene: its assets load, the screen and the loading pop-up open.
    void Begin(session::LocalizationLanguage language = session::LocalizationLanguage::English) {
        engine::DataDirectory::Initialize(dataFolder.Path());
        ASSERT_TRUE(catalogue.LoadCatalogueFile(lobby::test::SourceDirectory() / "assets" / "catalogue.json"));
        lobby::LocalizationController::SetCatalogue(&catalogue);
        lobby::LocalizationController::SetLocalizationLanguage(language);
        ASSERT_TRUE(loop.RunUntil(
            [language] {
                return lobby::LocalizationController::Language() == language &&
                       lobby::LocalizationController::HasTable();
            },
            engine::Seconds(5)));
        for (const char* sprite : app::Application::BUILT_IN_SPRITES) {
            resources.Load(sprite);
        }
        auto answer = engine::json::Parse<net::AuthenticateResponseBody>(
            R"({"jwt":"eyJhbGciOi.jwt.of-u42","userId":"u-42","name":"Ada",)"
            R"("playerCurrency":{"crystal":7,"gold":1000,"silver":100},"playerLevel":{"level":3,"xp":50,"edge":200},)"
            R"("playerStatistics":{"wins":5,"loses":4,"outs":0,"draws":1,"winRate":0.5},)"
            R"("settings":{"sound":true,"music":false,"vibartion":false,"messages":true,"language":"en"},)"
            R"("isNewUser":false})");
        ASSERT_TRUE(answer) << answer.error();
        profile.Initialize(answer.value());
        settingsModel.Initialize(answer.value().settings);

        app.Bind<engine::World>().FromInstance(world);
        app.Bind<engine::FrameLoop>().FromInstance(loop);
        app.Bind<engine::TimerScheduler>().FromInstance(loop.Timers());
        app.Bind<engine::AssetCatalogue>().FromInstance(catalogue).As<platform::IAssetCatalogue>();
        app.Bind<engine::Resources>().FromInstance(resources);
        app.Bind<engine::ApplicationEvents>().FromInstance(events);
        app.Bind<engine::ITextureLoader>().FromInstance(backend.Textures());
        app.Bind<engine::Settings>().FromInstance(settings);
        app::ApplicationSettingsInstaller::Load(resources).InstallBindings(app, loop, true);
        app.Bind<ui::ISoundManager>().FromInstance(sound);
        app.Bind<net::NetworkService>().FromInstance(network);
        app.Bind<session::ProfileModel>().FromInstance(profile).As<session::IProfileModel>();
        app.Bind<session::SettingsModel>().FromInstance(settingsModel).As<session::ISettingsModel>();
        app.Bind<session::SessionService>().FromInstance(session);
        app.Bind<match::RoomService>().FromInstance(rooms);
        app.Bind<match::InGameModel>().FromInstance(inGame);
        app.Bind<RecordingSceneLoader>().FromInstance(sceneLoader).As<shell::ISceneLoader>();
        app.Bind<reporting::AnalyticsEventLogger>().FromInstance(analytics).As<reporting::IAnalyticsEventLogger>();
        app.Bind<lobby::DeckFaceSetting>().FromInstance(deckFaces);
        app.Bind<shell::AssetManager>().FromInstance(assets);
        economy::BindParticlesAnimator(app);
        app.Bind<shell::LoadingProgressView>().FromFactory([](engine::Context& context) {
            auto view = app::InstantiateResource<shell::LoadingProgressView>(
                context.Resolve<engine::Resources>(), shell::LoadingProgressView::RESOURCE_PATH);
            view->Construct(context.Resolve<ui::ISoundManager>(), context.Resolve<engine::FrameLoop>());
            return view;
        });
        app.Bind<shell::SceneAssetServices>().FromFactory([](engine::Context& context) {
            return std::make_shared<shell::SceneAssetServices>(shell::SceneAssetServices{
                context.Resolve<shell::LoadingProgressView>(), context.Resolve<shell::AssetManager>(),
                context.Resolve<platform::IAssetCatalogue>(), context.Resolve<engine::Resources>(),
                [](const std::string& key) { return lobby::LocalizationController::GetLocalizedTextOrKey(key); }});
        });
        app.Start();

        Connect();
        engine::Node* uiRoot = catalogue.InstantiateNow(app::Application::UI_ROOT, {});
        ASSERT_NE(uiRoot, nullptr);
        scene.AddRoot(*uiRoot);
        // The scene's own root, as the scene manager makes it: the felt under the cards.
        engine::Node* felt = catalogue.InstantiateNow("Scenes/Gameplay", {});
        ASSERT_NE(felt, nullptr);
        scene.AddRoot(*felt);
        app::InstallGameplayScene(sceneContext, scene, resources);
        sceneContext.Start();
        windows = &sceneContext.Resolve<ui::IWindowManager>();
        ASSERT_TRUE(RunUntil([&] { return Controller() != nullptr && Pool().Initialized().Value() &&
                                          Controller()->Hand() != nullptr; },
                             10.0))
            << "the gameplay screen did not open";
        RunFor(1.0);
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            sockets->RunPending();
            AcknowledgeSubscriptions();
            loop.RunFrames(1);
        }
    }
    // The server acknowledges every channel subscription the client asked for.
    void AcknowledgeSubscriptions() {
        auto connection = sockets->Last();
        if (connection == nullptr) {
            return;
        }
        for (; _acknowledged < connection->sent.size(); ++_acknowledged) {
            auto frame = engine::json::Value::parse(connection->sent[_acknowledged], nullptr, false);
            if (frame.is_object() && frame.value("event", "") == "#subscribe" && frame.contains("cid")) {
                connection->Receive(R"({"rid":)" + frame["cid"].dump() + "}");
            }
        }
    }
    void RunFor(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    bool RunUntil(const std::function<bool()>& condition, double seconds) {
        for (int frames = static_cast<int>(seconds * 60.0); frames > 0; --frames) {
            if (condition()) {
                return true;
            }
            RunFrames(1);
        }
        return condition();
    }

    gameplay::GameplayViewController* Controller() {
        return dynamic_cast<gameplay::GameplayViewController*>(gameplay::OpenControllerOf(*windows, ui::ViewType::Screen));
    }
    gameplay::GameplayScreen& Screen() { return *Controller()->Screen(); }
    match::IGameplayModel& Model() { return sceneContext.Resolve<match::IGameplayModel>(); }
    gameplay::CardPool& Pool() { return dynamic_cast<gameplay::CardPool&>(sceneContext.Resolve<gameplay::ICardPool>()); }
    ICardView& Card(const std::string& code) { return Pool().GetCardWithCode(code); }
    engine::Node* Find(ui::ViewType layer, const std::string& path) {
        return sceneContext.Resolve<ui::LayerContainer>().GetLayer(layer).Transform().Find(path);
    }
    bool IsPopupShown(const std::string& name) {
        engine::Node* node = Find(ui::ViewType::Popup, name);
        return node != nullptr && node->ActiveInHierarchy();
    }
    std::string OpenPopup() {
        ui::IViewController* popup = gameplay::OpenControllerOf(*windows, ui::ViewType::Popup);
        return popup == nullptr ? std::string() : std::string(typeid(*popup).name());
    }

    // The server's side, as the game service writes it into the model.
    void Players() {
        auto users = std::make_shared<std::vector<match::UserInfo>>();
        for (const char* id : {ME, LEFT, TOP, RIGHT}) {
            match::UserInfo info;
            info.userId = id;
            info.name = id == std::string(ME) ? "Ada" : std::string("Bot ") + id;
            info.level = 2;
            users->push_back(info);
        }
        Model().UsersInfo().SetValue(users);
        RunFrames(2);
    }
    void FirstDeal() {
        network.EventStreamOf(net::WebsocketHandlingEvents::OpenFirstCard)
            .SetValue(std::make_shared<net::StartGameBody>());
        RunFrames(2);
    }
    void Deck(int count = 20, const std::string& trump = "QD") {
        Model().DeckData().SetValue(
            std::make_shared<match::DeckData>(count, trump, match::CardSuit::Diamonds, std::nullopt));
        RunFrames(1);
    }
    void Hand(std::vector<std::string> cards) {
        Model().CardData().SetValue(std::make_shared<match::UserCardData>(std::move(cards), std::nullopt));
        RunFrames(1);
    }
    void Table(std::vector<match::TurnDataCard> entries, const std::string& by = LEFT) {
        Model().CurrentPlayingUser().SetValue(by);
        Model().TurnData().SetValue(std::make_shared<std::vector<match::TurnDataCard>>(std::move(entries)));
        RunFrames(1);
    }
    void Next(const std::string& nextUser, const std::string& defender, int timeoutMs = 15000) {
        Model().NextUserData().SetValue(std::make_shared<match::NextUserData>(
            nextUser, std::vector<std::string>{nextUser == defender ? LEFT : nextUser}, defender,
            static_cast<float>(timeoutMs)));
        RunFrames(1);
    }
    void Valid(std::vector<match::ValidCardData> cards) {
        Model().ValidCards().SetValue(std::make_shared<std::vector<match::ValidCardData>>(std::move(cards)));
        RunFrames(1);
    }
    // A dealt table: the players, the deck, the hand, and the loading pop-up gone.
    void Dealt(std::vector<std::string> hand) {
        // The game service fills the model from the deal's body first; then the players, deck and hand.
        FirstDeal();
        Players();
        Deck();
        Hand(std::move(hand));
        RunFor(1.5);
    }

    // The player's taps and keys, through the engine's input at the screen point where the card is drawn.
    bool TapCard(const std::string& code) { return TapView(Card(code)); }
    bool TapView(ICardView& card) {
        const auto point = backend.ScreenPointOf(card.Transform());
        if (!point) {
            return false;
        }
        for (float radius = 0.0f; radius <= 200.0f; radius += 8.0f) {
            for (float angle = 0.0f; angle < 360.0f; angle += radius > 0.0f ? 20.0f : 360.0f) {
                const float turn = glm::radians(angle);
                const glm::vec2 at = *point + radius * glm::vec2(std::cos(turn), std::sin(turn));
                engine::Node* hit = world.Input().Raycast(at);
                if (hit != nullptr && (hit == &card.Transform() || hit->IsDescendantOf(card.Transform()))) {
                    backend.InjectTap(at);
                    RunFrames(2);
                    return true;
                }
            }
        }
        return false;
    }
    bool TapSwapSlot() {
        for (ICardView* slot : Pool().PlaceholderCards()) {
            if (slot->RootNode().ActiveInHierarchy() && slot->IsColliderEnabled()) {
                return TapView(*slot);
            }
        }
        return false;
    }
    void Press(engine::Key key) {
        backend.InjectKey(key);
        RunFrames(2);
    }
    bool IsRaisedTarget(const std::string& code) { return Card(code).IsColliderEnabled(); }

    // The bodies the client published with `eventName` on a server channel ("room_r-7_server", "user_u-42_server").
    std::vector<engine::json::Value> Publications(const std::string& channel, const std::string& eventName) {
        std::vector<engine::json::Value> out;
        for (const auto& text : sockets->Last()->sent) {
            auto frame = engine::json::Value::parse(text, nullptr, false);
            if (frame.is_object() && frame.value("event", "") == "#publish" &&
                frame["data"].value("channel", "") == channel &&
                frame["data"]["data"].value("eventName", "") == eventName) {
                out.push_back(frame["data"]["data"]);
            }
        }
        return out;
    }
    std::vector<engine::json::Value> RoomPublications(const std::string& eventName) {
        return Publications(std::string("room_") + ROOM + "_server", eventName);
    }
    std::vector<engine::json::Value> UserPublications(const std::string& eventName) {
        return Publications(std::string("user_") + ME + "_server", eventName);
    }
    // The moves the player made.
    std::vector<engine::json::Value> Moves() { return RoomPublications("roomChannel.play"); }
    // "type card>target" of a published move ("4" for a take).
    static std::string MoveText(const engine::json::Value& move) {
        std::string text = std::to_string(move.value("type", 0));
        if (move.contains("card") && move["card"].is_string()) {
            text += " " + move["card"].get<std::string>();
            if (move.contains("target") && move["target"].is_string() && !move["target"].get<std::string>().empty()) {
                text += ">" + move["target"].get<std::string>();
            }
        }
        return text;
    }
    std::vector<std::string> MoveTexts() {
        std::vector<std::string> out;
        for (const auto& move : Moves()) {
            out.push_back(MoveText(move));
        }
        return out;
    }

    // Screenshots for looking at, when CARDROOM_SCREENSHOTS names a folder: at the three sizes, then back.
    void Shots(const std::string& name) {
        const char* dir = std::getenv("CARDROOM_SCREENSHOTS");
        if (dir == nullptr) {
            return;
        }
        for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{1024, 768}}) {
            backend.Resize(width, height);
            RunFor(0.6);
            const auto path = std::filesystem::path(dir) / (name + "_" + std::to_string(width) + "x" +
                                                            std::to_string(height) + ".png");
            std::filesystem::create_directories(path.parent_path());
            EXPECT_TRUE(backend.SaveScreenshot(path.string())) << path;
        }
        backend.Resize(1920, 1080);
        RunFor(0.6);
    }

private:
    std::size_t _acknowledged = 0;

    void Connect() {
        network.ConnectWebsocket("eyJhbGciOiJIUzI1NiJ9.e30.sig");
        RunFrames(1);
        auto connection = sockets->Last();
        ASSERT_NE(connection, nullptr);
        connection->Open();
        RunFrames(1);
        connection->Receive(R"({"rid":1,"data":{"id":"s-1","pingTimeout":20000,"isAuthenticated":true}})");
        connection->Receive(R"({"event":"#setAuthToken","data":{"token":"socket-token-1"}})");
        connection->Receive(R"({"event":"listen"})");
        RunFrames(2);
        // The server seats the player: the room service subscribes the room's channels.
        connection->Receive(std::string(R"({"event":"#publish","data":{"channel":"user_)") + ME +
                            R"(_client","data":{"event":2,"roomId":")" + ROOM + R"(","roomType":"small"}}})");
        RunFrames(3);
    }

protected:
    ::TempFolder dataFolder;
    engine::Settings settings;
    engine::World world;
    engine::HeadlessBackend backend{world, [] {
                                        engine::HeadlessBackendOptions options;
                                        options.width = 1920;
                                        options.height = 1080;
                                        options.maxWidth = 1920;
                                        options.maxHeight = 1080;
                                        return options;
                                    }()};
    engine::TweenManager tweens;
    engine::TweenManager::Use useTweens{tweens};
    engine::FrameLoop loop{backend, engine::MainThreadDispatcher::Main(), backend.Clock(), {}, &tweens};
    engine::ComponentRegistry registry;
    engine::AssetCatalogue catalogue{
        {&backend.Textures(), std::make_shared<engine::RecordingAudioDevice>(), &registry, &world}};
    engine::Resources resources{catalogue};
    shell::AssetManager assets{catalogue};
    engine::ApplicationEvents events;
    std::shared_ptr<tests::FakeHttpClient> http = std::make_shared<tests::FakeHttpClient>();
    std::shared_ptr<tests::FakeWebSocketTransport> sockets = std::make_shared<tests::FakeWebSocketTransport>();
    session::ProfileModel profile;
    session::SettingsModel settingsModel;
    std::optional<net::NetworkService> owned{
        std::in_place,
        net::NetworkServiceOptions{"127.0.0.1:8443",
                                   http,
                                   {sockets, nullptr, &engine::MainThreadDispatcher::Main(), {}, nullptr},
                                   [this] { return profile.UserId(); }}};
    net::NetworkService& network = *owned;
    session::SessionService session{network, profile, settingsModel, settings, nullptr, nullptr};
    match::RoomService rooms{network, [this] { return profile.UserId(); }};
    match::InGameModel inGame;
    RecordingSoundManager sound;
    RecordingSceneLoader sceneLoader;
    reporting::AnalyticsEventLogger analytics{[this] { return profile.UserId(); }};
    std::shared_ptr<tests::MemoryKeyValueStore> clientStore = std::make_shared<tests::MemoryKeyValueStore>();
    lobby::DeckFaceSetting deckFaces{clientStore};
    engine::Context app{"application"};
    engine::Context sceneContext{"Gameplay", &app};
    engine::Scene scene{world, "Gameplay", 1};
    ui::IWindowManager* windows = nullptr;
};

} // namespace gameplay_test
