#pragma once

// The gameplay scene as the application builds it (its installer and initializer: the view framework, the
// gameplay model, the game service, the card pool, the table, the gameplay screen and its loading pop-up) on
// the headless backend over the repository's assets, with the application's models and services real and the
// network talking to a fake realtime transport: the test plays the server by setting the model's values and the
// event streams, and reads the moves the screen published on the room channel.

#include "app/Application.h"
#include "app/ApplicationInstaller.h"
#include "app/ApplicationSettingsInstaller.h"
#include "app/scenes/SceneInstallers.h"
#include "economy/EconomyComponents.h"
#include "engine/input/InputSystem.h"
#include "engine/process/ApplicationEvents.h"
#include "engine/storage/DataDirectory.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/cards/CardPool.h"
#include "gameplay/cards/ICardView.h"
#include "gameplay/hand/HandController.h"
#include "gameplay/popups/PopupWindows.h"
#include "lobby/LocalizationController.h"
#include "match/IGameplayModel.h"
#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/GameEndBody.h"
#include "net/bodies/ReconnectGameStateBody.h"
#include "net/bodies/StartGameBody.h"
#include "shell/AssetManager.h"
#include "shell/LoadingProgressView.h"
#include "shell/SceneInitializer.h"
#include "ui/LayerContainer.h"

#include "support/ScreenFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gameplay_test {

using namespace cardroom;
using gameplay::ICardView;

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

class GameplayScreenFixture : public tests::SignedInScreenFixture {
protected:
    GameplayScreenFixture() : SignedInScreenFixture("Gameplay") {}

    // The application's side, then the gameplay scene: its assets load, the screen and the loading pop-up open.
    void Begin(session::LocalizationLanguage language = session::LocalizationLanguage::English) {
        engine::DataDirectory::Initialize(dataFolder.Path());
        ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
        ASSERT_NO_FATAL_FAILURE(WaitForLanguage(language));
        LoadBuiltInSprites();
        ASSERT_NO_FATAL_FAILURE(SignIn(3, 1000, 100));

        app.Bind<engine::World>().FromInstance(world);
        app.Bind<engine::FrameLoop>().FromInstance(loop);
        app.Bind<engine::ApplicationEvents>().FromInstance(events);
        app.Bind<engine::ITextureLoader>().FromInstance(backend.Textures());
        BindApplicationServices();
        app::ApplicationSettingsInstaller::Load(resources).InstallBindings(app, loop, true);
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

        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_NO_FATAL_FAILURE(AddUiRoot());
        // The scene's own root, as the scene manager makes it: the felt under the cards.
        engine::Node* felt = catalogue.InstantiateNow("Scenes/Gameplay", {});
        ASSERT_NE(felt, nullptr);
        scene.AddRoot(*felt);
        app::InstallGameplayScene(sceneContext, scene, resources);
        StartScene();
        ASSERT_TRUE(RunUntil([&] { return Controller() != nullptr && Pool().Initialized().Value() &&
                                          Controller()->Hand() != nullptr; },
                             10.0))
            << "the gameplay screen did not open";
        RunFor(1.0);
    }

    void BeforeFrame() override { AcknowledgeSubscriptions(); }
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
    bool IsPopupShown(const std::string& name) { return IsShown(ui::ViewType::Popup, name); }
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
        for (const auto& body : SignedInScreenFixture::Publications(channel)) {
            if (body.value("eventName", "") == eventName) {
                out.push_back(body);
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
            SaveScreenshot(std::filesystem::path(dir) /
                           (name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png"));
        }
        backend.Resize(1920, 1080);
        RunFor(0.6);
    }

private:
    std::size_t _acknowledged = 0;

    // The realtime channel, then the server seats the player: the room service subscribes the room's channels.
    void Connect() {
        ASSERT_NO_FATAL_FAILURE(ConnectRealtime());
        sockets->Last()->Receive(std::string(R"({"event":"#publish","data":{"channel":"user_)") + ME +
                                 R"(_client","data":{"event":2,"roomId":")" + ROOM + R"(","roomType":"small"}}})");
        RunFrames(3);
    }

protected:
    ::TempFolder dataFolder;
    shell::AssetManager assets{catalogue};
    engine::ApplicationEvents events;
};

} // namespace gameplay_test
