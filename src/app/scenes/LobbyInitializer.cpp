#include "app/scenes/LobbyInitializer.h"

#include "shell/LoadingProgressView.h"

namespace cardroom::app {

LobbyInitializer::LobbyInitializer(const shell::SceneAssetServices& services)
    : shell::SceneInitializer(shell::SceneType::Lobby, 0.2f, services) {
}

void LobbyInitializer::OnInitialize() {
    LoadSceneAssets();
}

void LobbyInitializer::OnSceneAssetsLoaded() {
    shell::SceneInitializer::OnSceneAssetsLoaded();
    // The bar and its logo may still be playing when this scene has already ended.
    _loadingProgress.Hide(WhileSceneLives([this] { ShowLobby(); }));
}

void LobbyInitializer::ShowLobby() {
    _subscriptions.Dispose();
}

void LobbyInitializer::OnDispose() {
    _subscriptions.Dispose();
}

} // namespace cardroom::app
