#pragma once

// The screens of the client on the headless backend over the repository's assets, as the unit tests of the
// features build them: the engine's side (frame loop, catalogue, resources, settings), the application's
// models and services real, the network talking to a fake HTTP client and a fake realtime transport, an
// application context and the context of one scene with its window manager. A fixture of a feature binds its
// own, starts the scene and plays the server.

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Resources.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/di/Context.h"
#include "engine/json/Json.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/Scene.h"
#include "engine/settings/Settings.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/tween/TweenManager.h"
#include "lobby/settings/DeckFaceSetting.h"
#include "match/InGameModel.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "reporting/AnalyticsEventLogger.h"
#include "session/LocalizationLanguage.h"
#include "session/ProfileModel.h"
#include "session/SessionService.h"
#include "session/SettingsModel.h"
#include "ui/ViewType.h"
#include "ui/WindowManager.h"

#include "support/FakeHttpClient.h"
#include "support/FakeWebSocketTransport.h"
#include "support/MemoryKeyValueStore.h"
#include "support/RecordingSceneLoader.h"
#include "support/RecordingSoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cardroom::tests {

class ScreenFixture : public ::testing::Test {
protected:
    // The scene's context and the scene are named `sceneName`.
    explicit ScreenFixture(const std::string& sceneName);
    // Disposes the contexts and the network while every fixture's members still live; nothing the test posted
    // runs in the next one.
    void TearDown() override;

    // The repository's catalogue, also the localization's.
    void LoadCatalogue();
    // Sets the language and waits for its table.
    void WaitForLanguage(session::LocalizationLanguage language);
    // The same, then two frames for the views to follow.
    void SwitchLanguage(session::LocalizationLanguage language);
    // The sprites the application loads before its first scene.
    void LoadBuiltInSprites();
    // Binds the engine's side, the sound manager, the network, the profile, the settings and the session in the
    // application context.
    virtual void BindApplicationServices();
    // The UI root of the application's template, made a root of the scene.
    void AddUiRoot();
    // Starts the scene's context (its installer bound it) and takes its window manager.
    void StartScene();

    // Frames on the loop's virtual clock.
    virtual void RunFrames(int count) { loop.RunFrames(count); }
    virtual void RunFor(double seconds) { loop.RunFor(engine::Seconds(seconds)); }

    // The node of an open view's template, by its path from the view's root.
    engine::Node* Find(ui::ViewType layer, const std::string& path);
    bool IsShown(ui::ViewType layer, const std::string& path);
    // A tap where the node is drawn, then `frames` frames.
    void Tap(engine::Node& node, int frames = 3);
    void Tap(ui::ViewType layer, const std::string& path, int frames = 3);
    // The current frame as a PNG at `path`, its folder made first.
    void SaveScreenshot(const std::filesystem::path& path);

    engine::Settings settings;
    engine::World world;
    engine::HeadlessBackend backend;
    // The test's own tweens: none of them outlives its world.
    engine::TweenManager tweens;
    engine::TweenManager::Use useTweens{tweens};
    engine::FrameLoop loop;
    engine::ComponentRegistry registry;
    engine::AssetCatalogue catalogue;
    engine::Resources resources{catalogue};
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    std::shared_ptr<FakeWebSocketTransport> sockets = std::make_shared<FakeWebSocketTransport>();
    session::ProfileModel profile;
    session::SettingsModel settingsModel;
    // Destroyed before the end of the test (TearDown): the close that the realtime channel posts as it goes
    // then runs on the fake transport.
    std::optional<net::NetworkService> ownedNetwork;
    net::NetworkService& network;
    session::SessionService session{network, profile, settingsModel, settings, nullptr, nullptr};
    RecordingSoundManager sound;
    engine::Context app{"application"};
    engine::Context sceneContext;
    engine::Scene scene;
    ui::IWindowManager* windows = nullptr;
};

// The screens a signed-in player meets (the lobby's, the gameplay's): the room service, the in-game model,
// the analytics logger, the deck faces on a key-value store in memory and a scene loader that records, and the
// realtime channel connected and authenticated by the test's fake server.
class SignedInScreenFixture : public ScreenFixture {
protected:
    // The player of the authentication answers.
    static constexpr const char* USER = "u-42";

    using ScreenFixture::ScreenFixture;

    // An authentication answer of the server for USER: level, gold and silver as given.
    static std::string Answer(int level, int gold, int silver);
    // The profile and the settings model of that answer.
    void SignIn(int level, int gold, int silver);
    // Also the room service, the in-game model, the scene loader, the analytics logger and the deck faces.
    void BindApplicationServices() override;
    // The realtime handshake: the socket opens, the server authenticates it and listens.
    void ConnectRealtime();

    // Before every frame the fake transport runs its posted work, then BeforeFrame().
    void RunFrames(int count) override;
    void RunFor(double seconds) override { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // What the test's server does before each frame besides; nothing here.
    virtual void BeforeFrame() {}

    // The bodies the client published on a server channel ("user_u-42_server"), in order.
    std::vector<engine::json::Value> Publications(const std::string& channel);

    match::RoomService rooms{network, [this] { return profile.UserId(); }};
    match::InGameModel inGame;
    RecordingSceneLoader sceneLoader;
    reporting::AnalyticsEventLogger analytics{[this] { return profile.UserId(); }};
    std::shared_ptr<MemoryKeyValueStore> clientStore = std::make_shared<MemoryKeyValueStore>();
    lobby::DeckFaceSetting deckFaces{clientStore};
};

} // namespace cardroom::tests
