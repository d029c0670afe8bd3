/*
 * Links the sign-in to the scene that follows it. OnInitialize listens for the welcome event and
 * requests the assets, their arrival starts the sign-in, and the welcome answer picks the next
 * scene to load.
 */
#include "app/scenes/LoadingInitializer.h"

#include "engine/runtime/StartupTrace.h"
#include "log/Lumbermill.h"
#include "net/NetworkService.h"
#include "net/bodies/WelcomeUserCallbackBody.h"
#include "session/ui/SignInCoordinator.h"
#include "shell/ISceneLoader.h"
#include "shell/SceneType.h"

namespace cardroom::app {

LoadingInitializer::LoadingInitializer(const shell::SceneAssetServices& services,
                                       shell::ISceneLoader& sceneLoader, net::NetworkService& networkService,
                                       session::SignInCoordinator& signIn)
    : shell::SceneInitializer(shell::SceneType::Loading, 0.2f, services), _sceneLoader(sceneLoader),
      _networkService(networkService), _signIn(signIn) {
}

void LoadingInitializer::OnInitialize() {
    // Subscribed before the assets are requested, and so before the sign-in they lead to, so that
    // a quick welcome does not go unheard.
    _subscriptions +=
        _networkService
            .ObserveEvent<net::WelcomeUserCallbackBody>(net::WebsocketHandlingEvents::WelcomeUserCallback)
            .Subscribe([this](const std::shared_ptr<const net::WelcomeUserCallbackBody>& body) {
                OnWelcomeUserCallback(*body);
            });
    LoadSceneAssets();
}

void LoadingInitializer::OnSceneAssetsLoaded() {
    shell::SceneInitializer::OnSceneAssetsLoaded();
    StartSignIn();
}

void LoadingInitializer::StartSignIn() {
    _signIn.Start();
}

void LoadingInitializer::OnWelcomeUserCallback(const net::WelcomeUserCallbackBody& body) {
    // Marked before the load is requested, so the trace shows when the answer was handled, not
    // when the next scene came up.
    engine::StartupTrace::Mark("welcome");
    // A room named in the answer, even an empty one, means a match to rejoin.
    _sceneLoader.LoadSceneAsync(body.data ? shell::SceneNames::GAMEPLAY : shell::SceneNames::LOBBY,
                                platform::SceneLoadMode::Single);
}

void LoadingInitializer::OnDispose() {
    // The welcome handler captures this, so it must not stay subscribed once the scene is gone.
    _subscriptions.Dispose();
    log::Lumbermill::LogError("Dispose Loading");
}

} // namespace cardroom::app
