/*
 * Tests the autoplay in two ways. One starts the client program as a separate process against a
 * local match server and reads its exit status, its printed figures and its screenshot names. The
 * other runs the whole client inside the test process, where a listener spoils the lobby screen as
 * it is shown, and checks that the run stops with one fault naming the control and the cause. In
 * both, the server must be running first, because the client's settings are taken from it.
 */
#include "app/Application.h"
#include "autoplay/Autoplay.h"
#include "autoplay/AutoplayBackend.h"
#include "autoplay/RunStatistics.h"
#include "e2e/ClientRun.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/canvas/RectTransform.h"
#include "engine/di/Context.h"
#include "engine/log/Log.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/storage/DataDirectory.h"
#include "engine/tween/TweenManager.h"
#include "lobby/LocalizationController.h"
#include "support/TempFolder.h"
#include "ui/IView.h"
#include "ui/WindowManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace cardroom::tests {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

MatchServerOptions QuickBots() {
    // Only the log level is set here; the other options keep their defaults.
    MatchServerOptions options;
    options.logLevel = "warning";
    return options;
}

TEST(Autoplay, TheProgramPlaysTwoMatchesHeadlessThroughItsScreensAndPrintsItsFigures) {
    MatchServer server(QuickBots());
    ASSERT_TRUE(server.Start()) << server.Log();
    ::TempFolder data;
    WriteClientSettings(data.Path(), server);
    const auto shots = data.Path() / "shots";

    const ClientRun run = RunClientProgram({"--headless", "--data-dir", data.Path().string(), "--autoplay", "2",
                                            "--stats", "--screenshot-dir", shots.string()},
                                           {}, data.Path(), 300s);

    // Stops the test when the run passed its time limit, because the status read next would be
    // empty.
    ASSERT_TRUE(run.status.has_value()) << "the run outlived its bound\n" << run.out << run.err;
    EXPECT_EQ(*run.status, 0) << run.out << run.err.substr(run.err.size() > 6000 ? run.err.size() - 6000 : 0);
    const RunFigures figures = ReadFigures(run.out);
    EXPECT_EQ(figures.matches, 2) << run.out;
    EXPECT_GT(figures.moves, 0) << run.out;
    EXPECT_EQ(figures.faults, 0) << run.out;
    // Every statistics line is there, in its format, with figures a real run gives.
    EXPECT_GT(figures.frameP50, 0) << run.out;
    // The longest frame cannot be shorter than the 99th percentile of the same frames.
    EXPECT_GE(figures.frameMax, figures.frameP99) << run.out;
    EXPECT_GT(figures.peakRss, 0) << run.out;
    EXPECT_GT(figures.tripP50, 0) << run.out;
    EXPECT_GT(figures.firstFrame, 0) << run.out;
    // The lobby comes after other screens, so its time must be later than that of the first frame.
    EXPECT_GT(figures.lobbyShown, figures.firstFrame) << run.out;
    // The cold start went through the language and login screens, and each opened view left its picture.
    for (const char* view : {"LanguageSelectionScreen", "LoginScreen-Android", "LobbyScreen", "SettingsPopup",
                             "StorePanel", "GameplayScreen", "ResultPopup", "ReplayPopup"}) {
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(shots)) {
            // The view's part must begin at index 4, after a prefix of four characters:
            // 0003-LobbyScreen.png fits LobbyScreen. Since the match includes the dash and the
            // extension, a longer view name that merely contains this one does not count.
            found = found || entry.path().filename().string().find(std::string("-") + view + ".png") == 4;
        }
        EXPECT_TRUE(found) << "no screenshot of " << view;
    }
}

// The whole client in this process on the headless backend, on the real clock, with the autoplay's backend:
// a test can change the screen before the autoplay taps it.
class InProcessClient {
public:
    InProcessClient(const MatchServer& server, const std::filesystem::path& dataDirectory)
        : _loop(_driven, engine::MainThreadDispatcher::Main(), _clock, {}, &_tweens) {
        // The data directory is set before the default settings are read and the application is
        // built.
        engine::DataDirectory::Initialize(dataDirectory);
        app::ApplicationOptions options;
        options.assetsDirectory = std::filesystem::path(CARDROOM_SOURCE_DIR) / "assets";
        options.isDebugBuild = true;
        options.settings = engine::SettingsLoader::Defaults(dataDirectory);
        // Points the client at this test's own server: its port, its CA file and its debug secret.
        options.settings.server.host = "127.0.0.1";
        options.settings.server.port = server.Port();
        options.settings.server.caFile = server.CaFile().string();
        options.settings.server.debugSecret = MatchServer::DebugSecret;
        _application = std::make_unique<app::Application>(_world, _backend.Textures(), _loop, std::move(options));
    }
    ~InProcessClient() {
        // The application goes first, while the world, backend and loop it was given still exist
        // and before the shared localization state is reset.
        _application.reset();
        lobby::LocalizationController::ResetForTesting();
    }

    bool Start() { return _application->Start(); }

    autoplay::Autoplay MakeAutoplay(autoplay::RunStatistics& statistics, autoplay::AutoplayOptions options) {
        autoplay::AutoplayHost host;
        // These functions capture this client, so it must outlive the autoplay made from it.
        host.applicationContext = [this]() -> engine::Context& { return _application->ApplicationContext(); };
        host.sceneContext = [this](const std::string& name) { return _application->SceneContext(name); };
        host.activeScene = [this] { return _application->Scenes().ActiveSceneName(); };
        return autoplay::Autoplay(_world, _loop, _driven, statistics, std::move(host), std::move(options));
    }

    autoplay::AutoplayBackend& Driven() { return _driven; }

private:
    // Members are built in this order and destroyed in reverse. The tween manager comes before its
    // use, the world before the backend, and the backend before the one that wraps it; the loop
    // needs the tweens, the wrapper and the clock, so it follows them. Moving a line can hand a
    // constructor an object that does not exist yet.
    engine::TweenManager _tweens;
    engine::TweenManager::Use _useTweens{_tweens};
    engine::World _world;
    engine::HeadlessBackend _backend{_world};
    autoplay::AutoplayBackend _driven{_backend, _world, autoplay::AutoplayBackend::IdleWait::Own};
    engine::RealClock _clock;
    engine::FrameLoop _loop;
    std::unique_ptr<app::Application> _application;
};

// One way to spoil the lobby: plant makes the change, and reason is the text that the resulting
// fault must contain.
struct PlantedFault {
    const char* name;
    // Changes the lobby screen once it has opened.
    std::function<void(engine::Node& lobby, engine::Node* hud)> plant;
    const char* reason;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const PlantedFault& fault, std::ostream* out) {
    *out << fault.name;
}

class AutoplayPlantedFault : public ::testing::TestWithParam<PlantedFault> {};

// Each case breaks the same control in a different way, so the expected path stays fixed and only
// the reason comes from the parameter.
TEST_P(AutoplayPlantedFault, EndsTheRunWithAFaultThatNamesTheViewAndThePointTapped) {
    MatchServer server(QuickBots());
    ASSERT_TRUE(server.Start()) << server.Log();
    ::TempFolder data;
    InProcessClient client(server, data.Path());
    ASSERT_TRUE(client.Start());
    autoplay::RunStatistics statistics(client.Driven());
    autoplay::AutoplayOptions options;
    options.visitEvery = 0;
    options.tapBound = 1500ms;
    autoplay::Autoplay player = client.MakeAutoplay(statistics, options);

    // Filled in when the Hud view is shown. That must happen before the lobby opens, because the
    // case that hides the control uses this pointer without a check.
    engine::Node* hud = nullptr;
    const auto listener = ui::WindowManager::OnAnyViewShown().AddListener([&](const ui::IView& view) {
        if (view.RootNode().Name() == "Hud") {
            hud = &view.RootNode();
        }
        if (view.RootNode().Name() == "LobbyScreen") {
            // The change is made inside the shown event, so it is in place before the autoplay can
            // tap the opened lobby.
            GetParam().plant(view.RootNode(), hud);
        }
    });
    const bool played = player.Run();
    // The event is shared by all windows and the listener refers to locals of this test, so it is
    // removed before they go.
    ui::WindowManager::OnAnyViewShown().RemoveListener(listener);

    EXPECT_FALSE(played);
    // Stops here unless there is exactly one fault, since front() on an empty list is undefined.
    ASSERT_EQ(player.Faults().size(), 1u) << ::testing::PrintToString(player.Faults());
    const std::string& fault = player.Faults().front();
    // The text ends at the opening bracket, so the tapped coordinates are left out of the
    // comparison.
    EXPECT_THAT(fault, HasSubstr("LobbyScreen/Strip/GameTypePanel/Game: the tap at ("));
    EXPECT_THAT(fault, HasSubstr(GetParam().reason));
    EXPECT_EQ(player.Matches(), 0);
    EXPECT_EQ(player.SummaryLine(), "autoplay: 0 matches, 0 moves, 1 faults");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AutoplayPlantedFault,
    ::testing::Values(
        PlantedFault{"MovedOffTheScreen",
                     [](engine::Node& lobby, engine::Node*) {
                         // The same path appears in the expected fault, so renaming a node in the
                         // layout means changing both places.
                         auto* rect = lobby.Find("Strip/GameTypePanel/Game")->GetComponent<engine::RectTransform>();
                         // The shift is added to the placement from the layout, so only the
                         // vertical position changes.
                         rect->SetAnchoredPosition(rect->AnchoredPosition() + glm::vec2(0.0f, -5000.0f));
                     },
                     "it is off the 1920x1080 screen"},
        PlantedFault{"HiddenBehindTheHud",
                     [](engine::Node& lobby, engine::Node* hud) {
                         // The HUD stretched over the whole screen: its bar lies above the lobby screen.
                         auto* rect = hud->GetComponent<engine::RectTransform>();
                         // All four values are set, because a position or size left from the HUD's
                         // own layout would shift or resize the stretched rectangle.
                         rect->SetAnchorMin({0.0f, 0.0f});
                         rect->SetAnchorMax({1.0f, 1.0f});
                         rect->SetAnchoredPosition({0.0f, 0.0f});
                         rect->SetSizeDelta({0.0f, 0.0f});
                         (void)lobby;
                     },
                     "the press reaches Hud/Bar above it"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace cardroom::tests
