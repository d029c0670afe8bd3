/*
 * Takes the game scene from asset loading to the match. OnInitialize requests the assets, their
 * arrival readies the card pool and starts hiding the loading view, and the hide's callback shows
 * the match.
 */
#include "app/scenes/GameplayInitializer.h"

#include "shell/LoadingProgressView.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/cards/ICardPool.h"

namespace cardroom::app {

GameplayInitializer::GameplayInitializer(const shell::SceneAssetServices& services, gameplay::ICardPool& cardPool,
                                         ui::IWindowManager& windows)
    : shell::SceneInitializer(shell::SceneType::Game, 0.8f, services), _cardPool(cardPool), _windows(windows) {
}

void GameplayInitializer::OnInitialize() {
    LoadSceneAssets();
}

void GameplayInitializer::OnSceneAssetsLoaded() {
    shell::SceneInitializer::OnSceneAssetsLoaded();
    // The pool is initialized before the hide is requested, so ShowMatch cannot run ahead of it.
    _cardPool.Initialize();
    // The bar and its logo may still be playing when this scene has already ended.
    _loadingProgress.Hide(WhileSceneLives([this] { ShowMatch(); }));
}

void GameplayInitializer::ShowMatch() {
    gameplay::GameplayViewController::ShowMatch(_windows);
}

} // namespace cardroom::app
