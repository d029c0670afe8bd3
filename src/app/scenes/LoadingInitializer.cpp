#include "app/scenes/LoadingInitializer.h"

#include "app/ISceneLoader.h"
#include "app/SceneType.h"
#include "app/log/Lumbermill.h"
#include "net/NetworkService.h"
#include "net/bodies/WelcomeUserCallbackBody.h"
#include "session/ui/SignInCoordinator.h"

namespace cardroom::app {

LoadingInitializer::LoadingInitializer(const SceneAssetServices& services, ISceneLoader& sceneLoader,
                                       net::NetworkService& networkService,
                                       session::SignInCoordinator& signIn)
    : SceneInitializer(SceneType::Loading, 0.2f, services), _sceneLoader(sceneLoader),
      _networkService(networkService), _signIn(signIn) {
}

void LoadingInitializer::OnInitialize() {
    _subscriptions +=
        _networkService
            .ObserveEvent<net::WelcomeUserCallbackBody>(net::WebsocketHandlingEvents::WelcomeUserCallback)
            .Subscribe([this](const std::shared_ptr<const net::WelcomeUserCallbackBody>& body) {
                OnWelcomeUserCallback(*body);
            });
    LoadSceneAssets();
}

void LoadingInitializer::OnSceneAssetsLoaded() {
    SceneInitializer::OnSceneAssetsLoaded();
    StartSignIn();
}

void LoadingInitializer::StartSignIn() {
    _signIn.Start();
}

void LoadingInitializer::OnWelcomeUserCallback(const net::WelcomeUserCallbackBody& body) {
    // A room named in the answer, even an empty one, means a match to rejoin.
    _sceneLoader.LoadSceneAsync(body.data ? SceneNames::GAMEPLAY : SceneNames::LOBBY,
                                platform::SceneLoadMode::Single);
}

void LoadingInitializer::OnDispose() {
    _subscriptions.Dispose();
    Lumbermill::LogError("Dispose Loading");
}

} // namespace cardroom::app
