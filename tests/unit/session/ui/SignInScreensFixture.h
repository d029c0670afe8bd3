#pragma once

#include "app/Application.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Resources.h"
#include "engine/canvas/Canvas.h"
#include "engine/di/Context.h"
#include "engine/runtime/FrameLoop.h"
#include "lobby/LocalizationController.h"
#include "log/Lumbermill.h"
#include "session/providers/DesktopFacebookSdk.h"
#include "session/providers/DesktopGoogleSignIn.h"
#include "session/providers/LocalIdentityStore.h"
#include "session/ui/LanguageSelectionController.h"
#include "session/ui/LoginController.h"
#include "session/ui/SessionComponents.h"
#include "session/ui/SignInCoordinator.h"
#include "session/ui/SignInRetryPanel.h"
#include "shell/LoadingProgressView.h"
#include "ui/ILayerContainer.h"
#include "ui/LayerContainer.h"
#include "ui/ViewFrameworkInstaller.h"
#include "ui/WindowManager.h"

#include "support/ScreenFixture.h"
#include "unit/session/SessionFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace cardroom::session::test {

// The loading scene's sign-in on the headless backend over the repository's assets: the loading view, the
// view framework, the language and login screens and the coordinator, with the session talking to a fake
// HTTP client and a fake realtime transport. Settings may be changed before Begin().
class SignInScreensFixture : public tests::ScreenFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    SignInScreensFixture() : ScreenFixture("Loading") {
        RegisterSessionComponents(registry);
        settings.editorDevelopmentToken = "EAAeditordevelopmenttoken";
        // What the application does with ApplicationOptions::isDebugBuild: these screens run as a debug build
        // (with the developer sign-in) whatever the build type of the test.
        log::Lumbermill::SetDebugBuild(true);
    }

    void TearDown() override {
        ScreenFixture::TearDown();
        log::Lumbermill::SetDebugBuild(false);
    }

    void Begin() {
        ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
        ASSERT_NO_FATAL_FAILURE(WaitForLanguage(session::LocalizationLanguage::English));
        LoadBuiltInSprites();
        engine::Node* loadingNode = resources.Instantiate(shell::LoadingProgressView::RESOURCE_PATH);
        ASSERT_NE(loadingNode, nullptr);
        loading = loadingNode->GetComponent<shell::LoadingProgressView>();
        loading->Construct(sound, loop);
        loading->Show();

        BindApplicationServices();
        app.Bind<shell::LoadingProgressView>().FromInstance(*loading);
        app.Bind<LocalIdentityStore>().FromInstance(identities);
        app.Bind<DesktopFacebookSdk>().As<IFacebookSdk>();
        app.Bind<DesktopGoogleSignIn>().As<IGoogleSignIn>();
        app.Start();

        ASSERT_NO_FATAL_FAILURE(AddUiRoot());
        ui::InstallViewFramework(sceneContext, scene, resources);
        sceneContext.Bind<SignInDataMapper>().FromFactory(
            [this](engine::Context&) { return data.MakeMapper(); });
        sceneContext.Bind<SignInCoordinator>().NonLazy();
        StartScene();
        coordinator = &sceneContext.Resolve<SignInCoordinator>();
        RunFrames(2);
    }

    // The open screen of a template, found under the screen layer.
    engine::Node* Screen(const std::string& name) { return Find(ui::ViewType::Screen, name); }
    bool IsShown(const std::string& name) { return ScreenFixture::IsShown(ui::ViewType::Screen, name); }
    bool LoadingDrawn() const { return loading->GetNode().GetComponent<engine::Canvas>()->Enabled(); }

    // Screenshots at 16:9 and 4:3, named <name>_16x9.png and <name>_4x3.png in the test's working folder.
    void Screenshots(const std::string& name) {
        for (const auto& [width, suffix] : {std::pair{1920, "_16x9"}, std::pair{1440, "_4x3"}}) {
            backend.Resize(width, 1080);
            RunFrames(2);
            SaveScreenshot(std::filesystem::current_path() / "screenshots" / (name + suffix + ".png"));
        }
        backend.Resize(1920, 1080);
        RunFrames(1);
    }

    const platform::HttpRequest& Sent(std::size_t index) const { return http->sent.at(index).request; }

    DataFolder data;
    LocalIdentityStore identities{data.keyStore, data.folder.Path()};
    shell::LoadingProgressView* loading = nullptr;
    SignInCoordinator* coordinator = nullptr;
};

// An authentication answer of the server.
inline std::string Answer(bool isNewUser, const std::string& language = "en") {
    return std::string(R"({"jwt":"eyJhbGciOi.jwt.of-u42","userId":"u-42","name":"Ada",)") +
           R"("playerCurrency":{"crystal":1,"gold":2500,"silver":30},"playerLevel":{"level":2,"xp":5,"edge":50},)" +
           R"("settings":{"sound":true,"music":false,"vibartion":false,"messages":true,"language":")" +
           language + R"("},"isNewUser":)" + (isNewUser ? "true" : "false") + "}";
}

} // namespace cardroom::session::test
