/*
 * Builds the client's services on a headless backend, binds them into an application and a scene
 * context, and drives frames, taps and a fake server by hand. The UI root comes out of the
 * catalogue, so that is loaded first, and the contexts are filled before StartScene() resolves the
 * window manager. Taps end in the virtual RunFrames(), which the signed-in fixture overrides to
 * serve its socket before each frame. TearDown() takes the contexts and the network apart while
 * the members they refer to still live.
 */
#include "support/ScreenFixture.h"

#include "app/Application.h"
#include "app/ClientComponents.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "lobby/LocalizationController.h"
#include "net/responses/AuthenticateResponseBody.h"
#include "ui/LayerContainer.h"

#include "support/MainThreadDrain.h"
#include "support/SourceTree.h"

namespace cardroom::tests {

namespace {

// The maximum is set along with the size, both 1920 by 1080, so neither is left to the backend's
// default.
engine::HeadlessBackendOptions FullHd() {
    engine::HeadlessBackendOptions options;
    options.width = 1920;
    options.height = 1080;
    options.maxWidth = 1920;
    options.maxHeight = 1080;
    return options;
}

} // namespace

// Members are initialized in the header's order, not this list's: the network can take `http` and
// `sockets` because they are declared above it. Its user id callback reads the profile at the time
// of the call, so a sign-in made after construction is seen.
ScreenFixture::ScreenFixture(const std::string& sceneName)
    : backend(world, FullHd()),
      loop(backend, engine::MainThreadDispatcher::Main(), backend.Clock(), {}, &tweens),
      catalogue({&backend.Textures(), std::make_shared<engine::RecordingAudioDevice>(), &registry, &world}),
      ownedNetwork(std::in_place,
                   net::NetworkServiceOptions{"127.0.0.1:8443",
                                              http,
                                              {sockets, nullptr, &engine::MainThreadDispatcher::Main(), {}, nullptr},
                                              [this] { return profile.UserId(); }}),
      network(*ownedNetwork),
      sceneContext(sceneName, &app),
      scene(world, sceneName, 1) {
    // The catalogue was handed this object's address above, when it was only default-constructed,
    // so it is filled in place, before the first template is instantiated.
    registry = app::ClientComponents(loop);
    lobby::LocalizationController::ResetForTesting();
}

void ScreenFixture::TearDown() {
    DrainAll(engine::MainThreadDispatcher::Main());
    sceneContext.Dispose();
    app.Dispose();
    // The reference `network` is dead from here on. The fixture shares ownership of `sockets`, so
    // the transport outlives the service and can still run the close it posted.
    ownedNetwork.reset();
    sockets->RunPending();
    // Drained a second time, because running that close may post to the dispatcher in its turn.
    DrainAll(engine::MainThreadDispatcher::Main());
    // The localization is process-wide and was given a pointer to this fixture's catalogue, which
    // dies with the test.
    lobby::LocalizationController::SetCatalogue(nullptr);
    lobby::LocalizationController::ResetForTesting();
}

void ScreenFixture::LoadCatalogue() {
    ASSERT_TRUE(catalogue.LoadCatalogueFile(AssetsDirectory() / "catalogue.json"));
    lobby::LocalizationController::SetCatalogue(&catalogue);
}

// The language alone does not show that its table has arrived, hence both conditions. The wait
// steps the loop directly, so in a SignedInScreenFixture neither the socket's pending work nor
// BeforeFrame() runs meanwhile.
void ScreenFixture::WaitForLanguage(session::LocalizationLanguage language) {
    lobby::LocalizationController::SetLocalizationLanguage(language);
    ASSERT_TRUE(loop.RunUntil(
        [language] {
            return lobby::LocalizationController::Language() == language &&
                   lobby::LocalizationController::HasTable();
        },
        engine::Seconds(5)));
}

void ScreenFixture::SwitchLanguage(session::LocalizationLanguage language) {
    // A fatal assertion returns only from the function it stands in; this wrapper passes the
    // failure on, so no frames run after a wait that timed out.
    ASSERT_NO_FATAL_FAILURE(WaitForLanguage(language));
    loop.RunFrames(2);
}

void ScreenFixture::LoadBuiltInSprites() {
    for (const char* sprite : app::Application::BUILT_IN_SPRITES) {
        resources.Load(sprite);
    }
}

void ScreenFixture::BindApplicationServices() {
    app.Bind<engine::AssetCatalogue>().FromInstance(catalogue).As<platform::IAssetCatalogue>();
    app.Bind<engine::Resources>().FromInstance(resources);
    app.Bind<engine::TimerScheduler>().FromInstance(loop.Timers());
    app.Bind<engine::Settings>().FromInstance(settings);
    app.Bind<ui::ISoundManager>().FromInstance(sound);
    app.Bind<net::NetworkService>().FromInstance(network);
    app.Bind<session::ProfileModel>().FromInstance(profile).As<session::IProfileModel>();
    app.Bind<session::SettingsModel>().FromInstance(settingsModel).As<session::ISettingsModel>();
    app.Bind<session::SessionService>().FromInstance(session);
}

void ScreenFixture::AddUiRoot() {
    engine::Node* uiRoot = catalogue.InstantiateNow(app::Application::UI_ROOT, {});
    ASSERT_NE(uiRoot, nullptr);
    scene.AddRoot(*uiRoot);
}

void ScreenFixture::StartScene() {
    sceneContext.Start();
    // Null until this point; what it points to belongs to the scene's context and must not be used
    // once TearDown() has disposed that.
    windows = &sceneContext.Resolve<ui::IWindowManager>();
}

engine::Node* ScreenFixture::Find(ui::ViewType layer, const std::string& path) {
    return sceneContext.Resolve<ui::LayerContainer>().GetLayer(layer).Transform().Find(path);
}

bool ScreenFixture::IsShown(ui::ViewType layer, const std::string& path) {
    engine::Node* node = Find(layer, path);
    return node != nullptr && node->ActiveInHierarchy();
}

void ScreenFixture::Tap(engine::Node& node, int frames) {
    ASSERT_TRUE(backend.InjectTapOn(node)) << node.Path();
    // Virtual, so in the signed-in fixture the fake server gets its turn before each of these
    // frames.
    RunFrames(frames);
}

void ScreenFixture::Tap(ui::ViewType layer, const std::string& path, int frames) {
    engine::Node* node = Find(layer, path);
    ASSERT_NE(node, nullptr) << path;
    Tap(*node, frames);
}

void ScreenFixture::SaveScreenshot(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(backend.SaveScreenshot(path.string())) << path;
}

// Only level, gold and silver vary: Answer(3, 100, 250) puts gold 100 and silver 250 beside the
// fixed 7 crystals, and level 3 beside the fixed xp of 50. The user id in the text repeats USER,
// so the two change together.
std::string SignedInScreenFixture::Answer(int level, int gold, int silver) {
    return std::string(R"({"jwt":"eyJhbGciOi.jwt.of-u42","userId":"u-42","name":"Ada",)") +
           R"("playerCurrency":{"crystal":7,"gold":)" + std::to_string(gold) + R"(,"silver":)" +
           std::to_string(silver) + R"(},"playerLevel":{"level":)" + std::to_string(level) +
           R"(,"xp":50,"edge":200},"playerStatistics":{"wins":5,"loses":4,"outs":0,"draws":1,"winRate":0.5},)" +
           R"("settings":{"sound":true,"music":false,"vibartion":false,"messages":true,"language":"en"},)" +
           R"("isNewUser":false})";
}

// Takes the real JSON parsing but no HTTP request: the parsed body feeds both models directly. The
// assertion has to precede value(), which has nothing to give after a failed parse.
void SignedInScreenFixture::SignIn(int level, int gold, int silver) {
    auto answer = engine::json::Parse<net::AuthenticateResponseBody>(Answer(level, gold, silver));
    ASSERT_TRUE(answer) << answer.error();
    profile.Initialize(answer.value());
    settingsModel.Initialize(answer.value().settings);
}

void SignedInScreenFixture::BindApplicationServices() {
    ScreenFixture::BindApplicationServices();
    app.Bind<match::RoomService>().FromInstance(rooms);
    app.Bind<match::InGameModel>().FromInstance(inGame);
    app.Bind<RecordingSceneLoader>().FromInstance(sceneLoader).As<shell::ISceneLoader>();
    app.Bind<reporting::AnalyticsEventLogger>().FromInstance(analytics).As<reporting::IAnalyticsEventLogger>();
    app.Bind<lobby::DeckFaceSetting>().FromInstance(deckFaces);
}

void SignedInScreenFixture::ConnectRealtime() {
    network.ConnectWebsocket("eyJhbGciOiJIUzI1NiJ9.e30.sig");
    // This frame runs the transport's pending work, so that the connection asked for above is
    // there to be taken.
    RunFrames(1);
    auto connection = sockets->Last();
    ASSERT_NE(connection, nullptr);
    connection->Open();
    RunFrames(1);
    connection->Receive(R"({"rid":1,"data":{"id":"s-1","pingTimeout":20000,"isAuthenticated":true}})");
    connection->Receive(R"({"event":"#setAuthToken","data":{"token":"socket-token-1"}})");
    connection->Receive(R"({"event":"listen"})");
    RunFrames(2);
}

// Frames are run one at a time so that work posted during one frame is served before the next.
// RunFor() comes through here as well: 0.25 seconds is int(15.5), so 15 frames.
void SignedInScreenFixture::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        sockets->RunPending();
        BeforeFrame();
        loop.RunFrames(1);
    }
}

// Reads only the latest connection, so one must have been made, and frames sent before a reconnect
// are not found.
std::vector<engine::json::Value> SignedInScreenFixture::Publications(const std::string& channel) {
    std::vector<engine::json::Value> out;
    for (const auto& text : sockets->Last()->sent) {
        // Parsing with exceptions off turns text that is not JSON into a discarded value, which
        // is_object() then filters out.
        auto frame = engine::json::Value::parse(text, nullptr, false);
        if (frame.is_object() && frame.value("event", "") == "#publish" &&
            frame["data"].value("channel", "") == channel) {
            out.push_back(frame["data"]["data"]);
        }
    }
    return out;
}

} // namespace cardroom::tests
