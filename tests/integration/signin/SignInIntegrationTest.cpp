#include "app/Application.h"
#include "shell/SceneType.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDirectory.h"
#include "engine/tween/TweenManager.h"
#include "lobby/LocalizationController.h"
#include "net/NetworkService.h"
#include "net/bodies/FindRoomBody.h"
#include "net/bodies/JoinRoomBody.h"
#include "session/IProfileModel.h"
#include "session/SignInDataMapper.h"
#include "session/ui/SignInCoordinator.h"
#include "ui/LayerContainer.h"

#include "support/match/MatchServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace cardroom::session {
namespace {

std::filesystem::path Assets() {
    const char* dir = std::getenv("CARDROOM_SOURCE_DIR");
    return std::filesystem::path(dir != nullptr ? dir : CARDROOM_SOURCE_DIR) / "assets";
}

// One run of the client: the whole application on a headless backend, talking to the local server. The
// frame loop runs on its virtual clock while the network works in real time, so waits are bounded in real
// time.
class ClientRun {
public:
    ClientRun(const tests::MatchServer& server, const std::filesystem::path& dataDirectory) {
        engine::DataDirectory::Initialize(dataDirectory);
        app::ApplicationOptions options;
        options.assetsDirectory = Assets();
        options.isDebugBuild = true;
        options.settings = engine::SettingsLoader::Defaults(dataDirectory);
        options.settings.server.host = "127.0.0.1";
        options.settings.server.port = server.Port();
        options.settings.server.caFile = server.CaFile().string();
        options.settings.server.debugSecret = tests::MatchServer::DebugSecret;
        options.settings.editorDevelopmentToken = "EAAintegrationdevelopmenttoken";
        application = std::make_unique<app::Application>(world, backend.Textures(), loop, std::move(options));
    }
    ~ClientRun() {
        application.reset();
        lobby::LocalizationController::ResetForTesting();
    }

    // Runs frames until `condition` holds or `timeout` of real time has passed.
    bool RunUntil(const std::function<bool()>& condition,
                  std::chrono::seconds timeout = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            loop.RunFrame();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::string ActiveScene() { return application->Scenes().ActiveSceneName(); }
    // The screen of a template on the loading scene's screen layer, when it is shown.
    engine::Node* ShownScreen(const std::string& name) {
        engine::Context* loading = application->SceneContext(shell::SceneNames::LOADING);
        if (loading == nullptr) {
            return nullptr;
        }
        engine::Node* node =
            loading->Resolve<ui::LayerContainer>().GetLayer(ui::ViewType::Screen).Transform().Find(name);
        return node != nullptr && node->ActiveInHierarchy() ? node : nullptr;
    }
    bool Tap(const std::string& screen, const std::string& button) {
        engine::Node* node = ShownScreen(screen);
        engine::Node* target = node != nullptr ? node->Find(button) : nullptr;
        return target != nullptr && backend.InjectTapOn(*target);
    }
    engine::Context& App() { return application->ApplicationContext(); }

    engine::TweenManager tweens;
    engine::TweenManager::Use useTweens{tweens};
    engine::World world;
    engine::HeadlessBackend backend{world};
    engine::FrameLoop loop{backend, engine::MainThreadDispatcher::Main(), backend.Clock(), {}, &tweens};
    std::unique_ptr<app::Application> application;
};

class SignInAgainstTheLocalServer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Log(); }

    tests::MatchServer server;
    TempFolder data;
};

TEST_F(SignInAgainstTheLocalServer,
       AColdStartGoesThroughTheScreensAndALaterStartStraightToTheLobbyOrTheMatch) {
    const auto signInFile = data / SignInDataMapper::FILE_NAME;
    std::string userId;
    {
        ClientRun run(server, data.Path());
        ASSERT_TRUE(run.application->Start());
        bool socketAuthenticated = false;
        auto authenticated = run.App().Resolve<net::NetworkService>().OnSocketAuthenticated(
            [&] { socketAuthenticated = true; });

        ASSERT_TRUE(run.RunUntil([&] { return run.ShownScreen("LanguageSelectionScreen") != nullptr; }))
            << "scene " << run.ActiveScene();
        const std::string fresh = engine::AtomicFile::Read(signInFile).value_or("");
        EXPECT_EQ(fresh.find(R"({"isSignedIn":false,"signInType":0,"accessToken":null)"), 0u) << fresh;

        ASSERT_TRUE(run.Tap("LanguageSelectionScreen", "English"));
        ASSERT_TRUE(run.RunUntil([&] { return run.ShownScreen("LoginScreen(Android)") != nullptr; }));
        ASSERT_TRUE(run.Tap("LoginScreen(Android)", "Editor"));

        ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == shell::SceneNames::LOBBY; }))
            << "scene " << run.ActiveScene() << "\n"
            << server.Log();
        EXPECT_TRUE(socketAuthenticated) << "the realtime channel authenticated before the welcome";
        userId = run.App().Resolve<IProfileModel>().UserId();
        EXPECT_FALSE(userId.empty());
        const std::string stored = engine::AtomicFile::Read(signInFile).value_or("");
        EXPECT_EQ(stored.find(R"({"isSignedIn":true,"signInType":0,"accessToken":"sb1:)"), 0u) << stored;
    }
    {
        ClientRun run(server, data.Path());
        ASSERT_TRUE(run.application->Start());
        bool sawScreens = false;
        ASSERT_TRUE(run.RunUntil([&] {
            sawScreens = sawScreens || run.ShownScreen("LanguageSelectionScreen") != nullptr ||
                         run.ShownScreen("LoginScreen(Android)") != nullptr;
            return run.ActiveScene() == shell::SceneNames::LOBBY;
        })) << "scene "
            << run.ActiveScene();
        EXPECT_FALSE(sawScreens) << "a stored sign-in needs no screens";
        EXPECT_EQ(run.App().Resolve<IProfileModel>().UserId(), userId) << "the same player again";

        // A seat at a table: the server deals with bots and the match runs on.
        auto& network = run.App().Resolve<net::NetworkService>();
        network.SendMessageUserChannel(net::FindRoomBody(userId, "small"));
        ASSERT_TRUE(run.RunUntil([&] {
            return network.EventStreamOf(net::WebsocketHandlingEvents::JoinRoom).Value() != nullptr;
        })) << server.Log();
    }
    {
        ClientRun run(server, data.Path());
        ASSERT_TRUE(run.application->Start());
        ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == shell::SceneNames::GAMEPLAY; }))
            << "scene " << run.ActiveScene();
        EXPECT_EQ(run.App().Resolve<IProfileModel>().UserId(), userId);
    }
}

} // namespace
} // namespace cardroom::session
