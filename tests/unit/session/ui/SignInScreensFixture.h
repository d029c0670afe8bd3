#pragma once

#include "app/Application.h"
#include "app/ClientComponents.h"
#include "shell/LoadingProgressView.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Resources.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/canvas/Canvas.h"
#include "engine/di/Context.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/Scene.h"
#include "engine/settings/Settings.h"
#include "engine/tween/TweenManager.h"
#include "support/RecordingSoundManager.h"
#include "lobby/LocalizationController.h"
#include "log/Lumbermill.h"
#include "net/NetworkService.h"
#include "session/ProfileModel.h"
#include "session/SessionService.h"
#include "session/SettingsModel.h"
#include "session/providers/DesktopFacebookSdk.h"
#include "session/providers/DesktopGoogleSignIn.h"
#include "session/providers/LocalIdentityStore.h"
#include "session/ui/LanguageSelectionController.h"
#include "session/ui/LoginController.h"
#include "session/ui/SessionComponents.h"
#include "session/ui/SignInCoordinator.h"
#include "session/ui/SignInRetryPanel.h"
#include "ui/ILayerContainer.h"
#include "ui/LayerContainer.h"
#include "ui/ViewFrameworkInstaller.h"
#include "ui/WindowManager.h"

#include "support/FakeHttpClient.h"
#include "support/FakeWebSocketTransport.h"
#include "unit/session/SessionFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace cardroom::session::test {

inline std::filesystem::path SourceDirectory() {
    const char* dir = std::getenv("CARDROOM_SOURCE_DIR");
    return dir != nullptr ? dir : CARDROOM_SOURCE_DIR;
}

// The loading scene's sign-in on the headless backend over the repository's assets: the loading view, the
// view framework, the language and login screens and the coordinator, with the session talking to a fake
// HTTP client and a fake realtime transport. Settings may be changed before Begin().
class SignInScreensFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    SignInScreensFixture() {
        registry = app::ClientComponents(loop);
        RegisterSessionComponents(registry);
        settings.editorDevelopmentToken = "EAAeditordevelopmenttoken";
        lobby::LocalizationController::ResetForTesting();
        // What the application does with ApplicationOptions::isDebugBuild: these screens run as a debug build
        // (with the developer sign-in) whatever the build type of the test.
        log::Lumbermill::SetDebugBuild(true);
    }

    ~SignInScreensFixture() override {
        // Nothing this test posted may run in the next one.
        DrainAll(engine::MainThreadDispatcher::Main());
        sceneContext.Dispose();
        app.Dispose();
        DrainAll(engine::MainThreadDispatcher::Main());
        lobby::LocalizationController::SetCatalogue(nullptr);
        lobby::LocalizationController::ResetForTesting();
        log::Lumbermill::SetDebugBuild(false);
    }

    void Begin() {
        ASSERT_TRUE(catalogue.LoadCatalogueFile(SourceDirectory() / "assets" / "catalogue.json"));
        lobby::LocalizationController::SetCatalogue(&catalogue);
        lobby::LocalizationController::SetLocalizationLanguage(session::LocalizationLanguage::English);
        ASSERT_TRUE(
            loop.RunUntil([] { return lobby::LocalizationController::HasTable(); }, engine::Seconds(5)));

        for (const char* sprite : app::Application::BUILT_IN_SPRITES) {
            resources.Load(sprite);
        }
        engine::Node* loadingNode = resources.Instantiate(shell::LoadingProgressView::RESOURCE_PATH);
        ASSERT_NE(loadingNode, nullptr);
        loading = loadingNode->GetComponent<shell::LoadingProgressView>();
        loading->Construct(sound, loop);
        loading->Show();

        app.Bind<engine::AssetCatalogue>().FromInstance(catalogue);
        app.Bind<engine::Resources>().FromInstance(resources);
        app.Bind<engine::TimerScheduler>().FromInstance(loop.Timers());
        app.Bind<engine::Settings>().FromInstance(settings);
        app.Bind<ui::ISoundManager>().FromInstance(sound);
        app.Bind<net::NetworkService>().FromInstance(network);
        app.Bind<ProfileModel>().FromInstance(profile).As<IProfileModel>();
        app.Bind<SettingsModel>().FromInstance(settingsModel).As<ISettingsModel>();
        app.Bind<SessionService>().FromInstance(session);
        app.Bind<shell::LoadingProgressView>().FromInstance(*loading);
        app.Bind<LocalIdentityStore>().FromInstance(identities);
        app.Bind<DesktopFacebookSdk>().As<IFacebookSdk>();
        app.Bind<DesktopGoogleSignIn>().As<IGoogleSignIn>();
        app.Start();

        engine::Node* uiRoot = catalogue.InstantiateNow("UiRoot", {});
        ASSERT_NE(uiRoot, nullptr);
        scene.AddRoot(*uiRoot);
        ui::InstallViewFramework(sceneContext, scene, resources);
        sceneContext.Bind<SignInDataMapper>().FromFactory(
            [this](engine::Context&) { return data.MakeMapper(); });
        sceneContext.Bind<SignInCoordinator>().NonLazy();
        sceneContext.Start();
        coordinator = &sceneContext.Resolve<SignInCoordinator>();
        windows = &sceneContext.Resolve<ui::IWindowManager>();
        RunFrames(2);
    }

    void RunFrames(int count) { loop.RunFrames(count); }
    void RunFor(double seconds) { loop.RunFor(engine::Seconds(seconds)); }

    // The open screen of a template, found under the screen layer.
    engine::Node* Screen(const std::string& name) {
        return sceneContext.Resolve<ui::LayerContainer>()
            .GetLayer(ui::ViewType::Screen)
            .Transform()
            .Find(name);
    }
    bool IsShown(const std::string& name) {
        engine::Node* node = Screen(name);
        return node != nullptr && node->ActiveInHierarchy();
    }
    bool LoadingDrawn() const { return loading->GetNode().GetComponent<engine::Canvas>()->Enabled(); }

    void Tap(engine::Node& node, int frames = 3) {
        ASSERT_TRUE(backend.InjectTapOn(node)) << node.Path();
        RunFrames(frames);
    }

    void SwitchLanguage(session::LocalizationLanguage language) {
        lobby::LocalizationController::SetLocalizationLanguage(language);
        ASSERT_TRUE(loop.RunUntil(
            [language] {
                return lobby::LocalizationController::Language() == language &&
                       lobby::LocalizationController::HasTable();
            },
            engine::Seconds(5)));
        RunFrames(2);
    }

    // Screenshots at 16:9 and 4:3, named <name>_16x9.png and <name>_4x3.png in the test's working folder.
    void Screenshots(const std::string& name) {
        for (const auto& [width, suffix] : {std::pair{1920, "_16x9"}, std::pair{1440, "_4x3"}}) {
            backend.Resize(width, 1080);
            RunFrames(2);
            const auto path = std::filesystem::current_path() / "screenshots" / (name + suffix + ".png");
            std::filesystem::create_directories(path.parent_path());
            EXPECT_TRUE(backend.SaveScreenshot(path.string())) << path;
        }
        backend.Resize(1920, 1080);
        RunFrames(1);
    }

    const platform::HttpRequest& Sent(std::size_t index) const { return http->sent.at(index).request; }

    DataFolder data;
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
    // The test's own tweens: none of them outlives its world.
    engine::TweenManager tweens;
    engine::TweenManager::Use useTweens{tweens};
    engine::FrameLoop loop{backend, engine::MainThreadDispatcher::Main(), backend.Clock(), {}, &tweens};
    engine::ComponentRegistry registry;
    engine::AssetCatalogue catalogue{
        {&backend.Textures(), std::make_shared<engine::RecordingAudioDevice>(), &registry, &world}};
    engine::Resources resources{catalogue};
    std::shared_ptr<tests::FakeHttpClient> http = std::make_shared<tests::FakeHttpClient>();
    std::shared_ptr<tests::FakeWebSocketTransport> sockets =
        std::make_shared<tests::FakeWebSocketTransport>();
    // Runs the close that the realtime channel posts as it is destroyed with the network service below: a task
    // left in the fake transport would keep the channel's state and the transport alive through each other.
    struct RunPendingAtEnd {
        std::shared_ptr<tests::FakeWebSocketTransport> transport;
        ~RunPendingAtEnd() { transport->RunPending(); }
    } runPendingAtEnd{sockets};
    ProfileModel profile;
    SettingsModel settingsModel;
    net::NetworkService network{
        net::NetworkServiceOptions{"127.0.0.1:8443",
                                   http,
                                   {sockets, nullptr, &engine::MainThreadDispatcher::Main(), {}, nullptr},
                                   [this] { return profile.UserId(); }}};
    SessionService session{network, profile, settingsModel, settings, nullptr, nullptr};
    tests::RecordingSoundManager sound;
    LocalIdentityStore identities{data.keyStore, data.folder.Path()};
    shell::LoadingProgressView* loading = nullptr;
    engine::Context app{"application"};
    engine::Context sceneContext{"Loading", &app};
    engine::Scene scene{world, "Loading", 1};
    SignInCoordinator* coordinator = nullptr;
    ui::IWindowManager* windows = nullptr;
};

// An authentication answer of the server.
inline std::string Answer(bool isNewUser, const std::string& language = "en") {
    return std::string(R"({"jwt":"eyJhbGciOi.jwt.of-u42","userId":"u-42","name":"Ada",)") +
           R"("playerCurrency":{"crystal":1,"gold":2500,"silver":30},"playerLevel":{"level":2,"xp":5,"edge":50},)" +
           R"("settings":{"sound":true,"music":false,"vibartion":false,"messages":true,"language":")" +
           language + R"("},"isNewUser":)" + (isNewUser ? "true" : "false") + "}";
}

} // namespace cardroom::session::test
