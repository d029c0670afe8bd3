#pragma once

#include "autoplay/MatchChecks.h"
#include "autoplay/Screens.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Lifetime.h"
#include "engine/scenegraph/World.h"
#include "engine/tween/TweenManager.h"
#include "support/match/MatchClient.h"
#include "support/match/NoWindowBackend.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace cardroom::app {
class Application;
}
namespace cardroom::engine {
class Node;
}
namespace cardroom::ui {
enum class ViewType;
}

namespace cardroom::tests {

struct AppMatchClientOptions {
    std::uint16_t port = 0;
    // The local server's certificate authority.
    std::filesystem::path caFile;
    // The client's data directory: a stored sign-in there starts straight through to the lobby or the match.
    std::filesystem::path dataDirectory;
    // The editor's development token: the same token is the same player on the server.
    std::string identity = "driver-1";
    // The "Secret" header of the debug endpoints.
    std::string debugSecret;
    std::chrono::milliseconds signInTimeout{20000};
    // The button of the language screen at a first start ("English", "Russian").
    std::string language = "English";
};

// The whole client: app::Application on the headless backend, its frame loop on the real clock (the server
// runs in real time). The sign-in is the loading scene's: a stored sign-in, or the language and login screens
// tapped through to the editor sign-in; the loading scene opens the realtime channel. Network, rooms and the
// profile are the application context's; the gameplay scene's model is its scene context's. Only one lives at
// a time (the data directory and the localization are the process's).
class AppMatchClient final : public IMatchClient {
public:
    explicit AppMatchClient(AppMatchClientOptions options);
    ~AppMatchClient() override;
    AppMatchClient(const AppMatchClient&) = delete;
    AppMatchClient& operator=(const AppMatchClient&) = delete;

    engine::FrameLoop& Loop() override { return _loop; }
    net::NetworkService& Network() override;
    match::RoomService& Rooms() override;
    std::string UserId() const override;

    void SignIn(SignInDone done) override;
    // The loading scene opened it after the sign-in.
    void ConnectRealtime() override {}
    void RefreshProfile(ProfileDone done) override;
    void AddDebugGold(std::function<void(bool ok)> done) override;
    void OpenGameplayScene(SceneReady ready) override;
    bool TapHandCard(const std::string& code) override;
    bool TapTableCard(const std::string& code) override;
    bool TapSwapSlot() override;
    bool TapScreenButton(const std::string& name) override;
    bool TapPopupButton(const std::string& popup, const std::string& button) override;
    bool IsPopupShown(const std::string& popup) const override;
    bool CardsAtRest() override;
    std::string PickedCard() const override;
    std::string DescribeCard(const std::string& code) override;
    void PressKey(engine::Key key) override;
    void NotifyPause(bool paused) override;
    bool InLobbyScene() const override;

    engine::HeadlessBackend& Backend() { return _backend; }
    // The open gameplay screen's node, or null.
    engine::Node* GameplayScreen() const;

    app::Application& Application() { return *_application; }
    std::string ActiveScene() const;

private:
    class Scene;

    void StepSceneChange();
    void LeaveGameplayScene();
    engine::Node* ShownScreen(const std::string& name) const;
    engine::Node* ShownView(const std::string& scene, ui::ViewType layer, const std::string& name) const;
    bool TapWorldNode(engine::Node* node);
    bool Tap(const std::string& screen, const std::string& button);

    AppMatchClientOptions _options;
    engine::TweenManager _tweens;
    engine::TweenManager::Use _useTweens{_tweens};
    engine::World _world;
    engine::HeadlessBackend _backend{_world};
    NoWindowBackend _realTimeBackend{_backend};
    engine::RealClock _clock;
    engine::FrameLoop _loop;
    std::unique_ptr<app::Application> _application;
    // Where things are drawn and what a press reaches, as the autoplay sees the screen.
    std::unique_ptr<autoplay::Screens> _screens;
    bool _started = false;
    autoplay::CardMotion _cardMotion;

    // The scene change in progress: the lobby to be reached first (after a match), then the gameplay scene.
    SceneReady _sceneReady;
    bool _leavingToLobby = false;
    bool _gameplayRequested = false;
    engine::Subscription _sceneStep;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::tests
