/*
 * Tests which scene the application shows and when, from Preloading through Loading to Gameplay or
 * Lobby, and how the scene list is looked up and parsed. The flow tests start a whole application,
 * move its loop on with RunFor and put the server's welcome answer straight into the network
 * service's event stream. The times add up within a test, so a changed RunFor shifts every later
 * check.
 */
#include <gtest/gtest.h>

#include "app/LoadingProgressView.h"
#include "app/SceneLabelReferences.h"
#include "app/SceneLoader.h"
#include "engine/scenes/SceneManager.h"
#include "lobby/LocalizationController.h"
#include "match/InGameModel.h"
#include "net/NetworkService.h"
#include "net/bodies/WelcomeUserCallbackBody.h"
#include "unit/app/ShellFixture.h"

namespace cardroom::app {
namespace {

class SceneFlow : public ::testing::Test, protected tests::ShellHost {
protected:
    // The localization state is static and outlives a test, so it is cleared before Start and
    // again in TearDown.
    void SetUp() override {
        lobby::LocalizationController::ResetForTesting();
        ASSERT_TRUE(application->Start());
    }
    void TearDown() override { lobby::LocalizationController::ResetForTesting(); }

    std::string ActiveScene() { return application->Scenes().ActiveSceneName(); }
    LoadingProgressView& Bar() { return application->ApplicationContext().Resolve<LoadingProgressView>(); }
    // Stands in for the server's answer; std::nullopt leaves the body without room data.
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
    loop.RunFor(engine::Seconds(0.5));
    EXPECT_EQ(ActiveScene(), "Preloading");
    EXPECT_TRUE(lobby::LocalizationController::HasTable());
    EXPECT_FALSE(Bar().IsActive());

    // The checks fall at 0.5 s and 3.5 s, on either side of the move at about three seconds.
    loop.RunFor(engine::Seconds(3.0));
    EXPECT_EQ(ActiveScene(), "Loading");
    EXPECT_TRUE(Bar().IsActive());
    EXPECT_EQ(Bar().Message(), "Loading Assets..");
    auto& model = application->ApplicationContext().Resolve<match::InGameModel>();
    EXPECT_EQ(model.CurrentScene(), "Loading");
    EXPECT_EQ(model.PreviousScene(), "Preloading");
    // The old scene's context must be gone once the new one is there, as a Single load replaces
    // it.
    EXPECT_NE(application->SceneContext("Loading"), nullptr);
    EXPECT_EQ(application->SceneContext("Preloading"), nullptr);
}

TEST_F(SceneFlow, TheWelcomeAnswerLeadsToTheMatchWhenItNamesARoomEvenAnEmptyOneAndElseToTheLobby) {
    struct Case {
        std::optional<net::WelcomeRoomData> data;
        const char* scene;
    };
    // What counts is whether data is present, not what it holds: a default WelcomeRoomData leads
    // to Gameplay, std::nullopt to Lobby.
    for (const Case& c : {Case{net::WelcomeRoomData{}, "Gameplay"}, Case{std::nullopt, "Lobby"}}) {
        // The streams hand their last body to a new subscriber: start each case from empty ones.
        application->ApplicationContext().Resolve<net::NetworkService>().ClearEventStream();
        application->Scenes().LoadScene("Loading", platform::SceneLoadMode::Single);
        loop.RunFor(engine::Seconds(0.5));
        Welcome(c.data);
        loop.RunFor(engine::Seconds(0.5));
        EXPECT_EQ(ActiveScene(), c.scene);
    }
}

TEST_F(SceneFlow, TheLobbyHidesTheBarOnceItsAssetsAreIn) {
    loop.RunFor(engine::Seconds(3.5));
    Welcome(std::nullopt);
    loop.RunFor(engine::Seconds(0.5));
    EXPECT_EQ(ActiveScene(), "Lobby");
    // The bar outlasts the scene change: it still shows 0.5 s after the welcome and is gone 3 s
    // later.
    EXPECT_TRUE(Bar().IsActive());
    loop.RunFor(engine::Seconds(3.0));
    EXPECT_FALSE(Bar().IsActive());
}

TEST(SceneLabelReferencesTest, AMissingListFailsAndAMissingSceneHasNoEntry) {
    SceneLabelReferences unconfigured;
    // EXPECT_THROW checks only the type, so the inner catch compares the message and throws again
    // for the outer check.
    EXPECT_THROW(
        {
            try {
                unconfigured.Get(SceneType::Lobby);
            } catch (const std::logic_error& error) {
                EXPECT_STREQ(error.what(), "SceneLabelReferences is not configured");
                throw;
            }
        },
        std::logic_error);

    SceneLabelReferences references({{SceneType::Lobby, "Lobby", {"Hud"}}});
    // A configured list without the scene gives an empty optional, where the unconfigured one
    // above throws.
    EXPECT_FALSE(references.Get(SceneType::Game).has_value());
    EXPECT_EQ(references.Get(SceneType::Lobby)->instantiateOnLoad, std::vector<std::string>{"Hud"});
}

TEST(SceneLabelReferencesTest, TheSceneListOfTheAssetsNamesEveryScene) {
    // A scene type may be a name or a number: here 3 is read as Game, whose label is "Gameplay".
    auto parsed = engine::json::Parse<SceneLabelReferences>(R"({"references": [
        {"sceneType": "Preloading", "labelReference": "Preloading", "instantiateOnLoad": []},
        {"sceneType": 3, "labelReference": "Gameplay", "instantiateOnLoad": ["X"]}]})");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->Get(SceneType::Game)->labelReference, "Gameplay");
    EXPECT_FALSE(engine::json::Parse<SceneLabelReferences>(R"({"references": [{"sceneType": "Menu"}]})"));
}

} // namespace
} // namespace cardroom::app
