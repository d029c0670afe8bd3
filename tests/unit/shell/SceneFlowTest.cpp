/*
 * Takes the offline client on a virtual clock from Preloading through Loading to the lobby or the
 * match, checking the active scene, the scene contexts and when the loading bar goes. The server's
 * part is played by setting a welcome body on the network service's event stream; that body
 * decides where Loading leads. The localization state is static, so the fixtures reset it around
 * each run of the application. The tests at the end check the list of scene labels without a
 * client.
 */
#include "support/TempFolder.h"
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "shell/LoadingProgressView.h"
#include "shell/SceneInitializer.h"
#include "shell/SceneLabelReferences.h"
#include "shell/SceneLoader.h"
#include "engine/scenemanager/SceneManager.h"
#include "lobby/LocalizationController.h"
#include "match/InGameModel.h"
#include "net/NetworkService.h"
#include "net/bodies/WelcomeUserCallbackBody.h"
#include "ui/LayerContainer.h"
#include "unit/shell/ShellFixture.h"

namespace cardroom::app {
namespace {

class SceneFlow : public ::testing::Test, protected tests::ShellHost {
protected:
    void SetUp() override {
        // A table left by an earlier test in the same process would make HasTable true before this
        // application had loaded one.
        lobby::LocalizationController::ResetForTesting();
        ASSERT_TRUE(application->Start());
    }
    void TearDown() override { lobby::LocalizationController::ResetForTesting(); }

    std::string ActiveScene() { return application->Scenes().ActiveSceneName(); }
    // The bar comes from the application's context and not from a scene's, so it can still be
    // reached after the scene that showed it has gone.
    shell::LoadingProgressView& Bar() { return application->ApplicationContext().Resolve<shell::LoadingProgressView>(); }
    // Stands in for the server's welcome answer: nullopt is an answer without a room, while a
    // default WelcomeRoomData is a room whose fields are unset.
    void Welcome(std::optional<net::WelcomeRoomData> data) {
        auto body = std::make_shared<net::WelcomeUserCallbackBody>();
        body->data = std::move(data);
        application->ApplicationContext()
            .Resolve<net::NetworkService>()
            .EventStreamOf(net::WebsocketHandlingEvents::WelcomeUserCallback)
            .SetValue(body);
    }
};

TEST_F(SceneFlow, ThePreloadingSceneStartsLocalizationAndMovesOnToLoadingWithTheBarThreeSecondsLater) {
    // Half a second is inside the three-second stay of the preloading scene; the next step ends at
    // 3.5 s, when the change is over.
    loop.RunFor(engine::Seconds(0.5));
    EXPECT_EQ(ActiveScene(), "Preloading");
    EXPECT_TRUE(lobby::LocalizationController::HasTable());
    EXPECT_FALSE(Bar().IsActive());

    loop.RunFor(engine::Seconds(3.0));
    EXPECT_EQ(ActiveScene(), "Loading");
    EXPECT_TRUE(Bar().IsActive());
    EXPECT_EQ(Bar().Message(), lobby::LocalizationController::GetLocalizedTextByKey("loading.assets"));
    auto& model = application->ApplicationContext().Resolve<match::InGameModel>();
    EXPECT_EQ(model.CurrentScene(), "Loading");
    EXPECT_EQ(model.PreviousScene(), "Preloading");
    EXPECT_NE(application->SceneContext("Loading"), nullptr);
    // The context of the scene that was left must be gone, not merely inactive.
    EXPECT_EQ(application->SceneContext("Preloading"), nullptr);
}

TEST_F(SceneFlow, TheWelcomeAnswerLeadsToTheMatchWhenItNamesARoomEvenAnEmptyOneAndElseToTheLobby) {
    struct Case {
        std::optional<net::WelcomeRoomData> data;
        const char* scene;
    };
    // What counts is whether room data is present, not what it holds: the empty struct leads to
    // Gameplay and only nullopt to Lobby.
    for (const Case& c : {Case{net::WelcomeRoomData{}, "Gameplay"}, Case{std::nullopt, "Lobby"}}) {
        // The streams hand their last body to a new subscriber: start each case from empty ones.
        application->ApplicationContext().Resolve<net::NetworkService>().ClearEventStream();
        // The first case ends in Gameplay, so each case goes back to Loading, which also skips the
        // wait in Preloading.
        application->Scenes().LoadScene("Loading", platform::SceneLoadMode::Single);
        loop.RunFor(engine::Seconds(0.5));
        Welcome(c.data);
        loop.RunFor(engine::Seconds(0.5));
        EXPECT_EQ(ActiveScene(), c.scene);
    }
}

TEST_F(SceneFlow, TheLobbyHidesTheBarOnceItsAssetsAreInAndOpensEvenWhenTheRoomsCannotBeFetched) {
    loop.RunFor(engine::Seconds(3.5));
    Welcome(std::nullopt);
    loop.RunFor(engine::Seconds(0.5));
    EXPECT_EQ(ActiveScene(), "Lobby");
    // At 4.0 s the lobby is already the active scene but the bar is still up; by 7.0 s it must be
    // gone.
    EXPECT_TRUE(Bar().IsActive());
    loop.RunFor(engine::Seconds(3.0));
    EXPECT_FALSE(Bar().IsActive());
    // Offline, the room catalogue request fails: the lobby still opens, with no table to offer.
    auto& layers = application->SceneContext("Lobby")->Resolve<ui::LayerContainer>();
    // A path that leads to no node and a node that is hidden both count as not shown.
    const auto shown = [&](ui::ViewType layer, const std::string& path) {
        engine::Node* node = layers.GetLayer(layer).Transform().Find(path);
        return node != nullptr && node->ActiveInHierarchy();
    };
    EXPECT_TRUE(shown(ui::ViewType::Hud, "Hud"));
    EXPECT_TRUE(shown(ui::ViewType::Screen, "LobbyScreen"));
    for (const char* tile : {"Size0", "Size1", "Size2"}) {
        EXPECT_FALSE(shown(ui::ViewType::Screen, std::string("LobbyScreen/Strip/GameSizePanel/") + tile)) << tile;
    }
}

// The client over a copy of the repository's assets that lacks one file only the match scene loads, so that
// the match scene never finishes loading and never hides the bar itself.
class SceneFlowWithoutAMatchAsset : public ::testing::Test, protected tests::HeadlessHost {
protected:
    void SetUp() override {
        lobby::LocalizationController::ResetForTesting();
        _assets = _folder.Path() / "assets";
        // Works on a copy, so that the removal below does not touch the repository's own assets.
        std::filesystem::copy(tests::RepositoryAssets(), _assets, std::filesystem::copy_options::recursive);
        // remove returns false when there was no such file, so a renamed sound fails here instead
        // of leaving the fixture with complete assets.
        ASSERT_TRUE(std::filesystem::remove(_assets / "sounds" / "CardPlayed1.ogg"));
        ApplicationOptions options;
        options.assetsDirectory = _assets;
        options.offline = true;
        application = std::make_unique<Application>(world, backend.Textures(), loop, std::move(options));
        ASSERT_TRUE(application->Start());
    }
    void TearDown() override {
        // The application is declared before the folder and would otherwise be destroyed after it.
        // Resetting it here ends the client while its assets directory still exists.
        application.reset();
        lobby::LocalizationController::ResetForTesting();
    }

    std::string ActiveScene() { return application->Scenes().ActiveSceneName(); }
    shell::LoadingProgressView& Bar() { return application->ApplicationContext().Resolve<shell::LoadingProgressView>(); }

    std::unique_ptr<Application> application;

private:
    TempFolder _folder{"cardroom-scene-flow-"};
    std::filesystem::path _assets;
};

TEST_F(SceneFlowWithoutAMatchAsset, ALobbyLeftWhileTheBarPlaysItsLogoIsNotCalledBackAfterItHasEnded) {
    loop.RunFor(engine::Seconds(3.5));
    // The body's data is left unset, which leads to the lobby as Welcome(std::nullopt) does above.
    auto welcome = std::make_shared<net::WelcomeUserCallbackBody>();
    application->ApplicationContext()
        .Resolve<net::NetworkService>()
        .EventStreamOf(net::WebsocketHandlingEvents::WelcomeUserCallback)
        .SetValue(welcome);
    bool lobbyReady = false;
    // The flag stays set once the lobby has reported, whatever other scenes report afterwards.
    auto ready = shell::SceneInitializer::OnSceneReady().Subscribe(
        [&](shell::SceneType type) { lobbyReady = lobbyReady || type == shell::SceneType::Lobby; });
    // The lobby's assets are in and the bar has reached its end: the logo plays, and the lobby waits for it.
    ASSERT_TRUE(
        loop.RunUntil([&] { return lobbyReady && Bar().BarWidth() >= 544.0f; }, engine::Seconds(3.0)));
    // The logo takes 0.3 s, so 0.2 s later it is still playing and the lobby's callback is still
    // due.
    loop.RunFor(engine::Seconds(0.2));
    ASSERT_TRUE(Bar().IsActive());

    application->ApplicationContext().Resolve<shell::SceneLoader>().LoadSceneAsync("Gameplay",
                                                                            platform::SceneLoadMode::Single);
    // Three seconds go well beyond the rest of the logo, so a callback to the ended lobby would
    // fall within this run.
    loop.RunFor(engine::Seconds(3.0));

    EXPECT_EQ(ActiveScene(), "Gameplay");
    EXPECT_EQ(application->SceneContext("Lobby"), nullptr);
}

TEST(SceneLabelReferencesTest, AMissingListFailsAndAMissingSceneHasNoEntry) {
    shell::SceneLabelReferences unconfigured;
    // The inner handler checks the message and throws again, so that EXPECT_THROW can check the
    // type as well.
    EXPECT_THROW(
        {
            try {
                unconfigured.Get(shell::SceneType::Lobby);
            } catch (const std::logic_error& error) {
                EXPECT_STREQ(error.what(), "SceneLabelReferences is not configured");
                throw;
            }
        },
        std::logic_error);

    shell::SceneLabelReferences references({{shell::SceneType::Lobby, "Lobby", {"Hud"}}});
    // A configured list without the scene is no error: the result is an empty optional, unlike the
    // exception for a missing list.
    EXPECT_FALSE(references.Get(shell::SceneType::Game).has_value());
    EXPECT_EQ(references.Get(shell::SceneType::Lobby)->instantiateOnLoad, std::vector<std::string>{"Hud"});
}

TEST(SceneLabelReferencesTest, TheSceneListOfTheAssetsNamesEveryScene) {
    // A scene may be given by name or by number; 3 is read as SceneType::Game, as the lookup below
    // shows. An unknown name such as "Menu" fails the whole parse.
    auto parsed = engine::json::Parse<shell::SceneLabelReferences>(R"({"references": [
        {"sceneType": "Preloading", "labelReference": "Preloading", "instantiateOnLoad": []},
        {"sceneType": 3, "labelReference": "Gameplay", "instantiateOnLoad": ["X"]}]})");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->Get(shell::SceneType::Game)->labelReference, "Gameplay");
    EXPECT_FALSE(engine::json::Parse<shell::SceneLabelReferences>(R"({"references": [{"sceneType": "Menu"}]})"));
}

} // namespace
} // namespace cardroom::app
