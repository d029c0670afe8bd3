#pragma once

#include "shell/SceneInitializer.h"
#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"

namespace cardroom::net {
class NetworkService;
struct WelcomeUserCallbackBody;
} // namespace cardroom::net

namespace cardroom::session {
class SignInCoordinator;
}

namespace cardroom::shell {
class ISceneLoader;
}

namespace cardroom::app {

// The loading scene: loads its assets and waits for the realtime channel's welcome answer, which sends the
// player back into a running match (a room in the answer) or to the lobby. The sign-in between the two
// (stored sign-in or the language and login screens, then authentication) starts in StartSignIn.
class LoadingInitializer : public shell::SceneInitializer {
public:
    CARDROOM_INJECT(const shell::SceneAssetServices&, shell::ISceneLoader&, net::NetworkService&,
                    session::SignInCoordinator&);
    LoadingInitializer(const shell::SceneAssetServices& services, shell::ISceneLoader& sceneLoader,
                       net::NetworkService& networkService, session::SignInCoordinator& signIn);

    // Where the welcome answer leads.
    void OnWelcomeUserCallback(const net::WelcomeUserCallbackBody& body);

protected:
    void OnInitialize() override;
    void OnSceneAssetsLoaded() override;
    void OnDispose() override;
    // Runs once the scene's assets are in: the sign-in start (the coordinator has read the stored sign-in and
    // listens to the session's authentication events since the scene's context started).
    virtual void StartSignIn();

    shell::ISceneLoader& _sceneLoader;
    net::NetworkService& _networkService;
    session::SignInCoordinator& _signIn;
    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::app
