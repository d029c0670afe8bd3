/*
 * Starts scene changes and records their result when the scene manager reports a loaded scene.
 * LoadSceneAsync prepares the view and assets and hands over to the manager; OnSceneLoaded later
 * updates both names, the bar and the in-game model. Initialize must run first, since it makes the
 * subscriptions that this second half depends on.
 */
#include "shell/SceneLoader.h"
#include "engine/runtime/StartupTrace.h"

#include "engine/reactive/Observable.h"

#include "log/Lumbermill.h"
#include "match/InGameModel.h"
#include "shell/AssetManager.h"
#include "shell/LoadingProgressView.h"

namespace cardroom::shell {

SceneLoader::SceneLoader(LoadingProgressView& loadingProgressView, match::InGameModel& inGameModel,
                         AssetManager& assetManager, platform::ISceneManager& sceneManager)
    : _loadingProgressView(loadingProgressView), _inGameModel(inGameModel), _assetManager(assetManager),
      _sceneManager(sceneManager) {
}

void SceneLoader::Initialize() {
    // Gives the first scene change a previous scene to report.
    _currentScene = _sceneManager.ActiveSceneName();
    _subscriptions += _sceneManager.OnSceneLoaded().Subscribe(
        [this](const platform::SceneLoaded& loaded) { OnSceneLoaded(loaded); });
    _subscriptions += _sceneManager.OnSceneUnloaded().Subscribe(
        [this](const std::string& sceneName) { OnSceneUnloaded(sceneName); });
}

void SceneLoader::Dispose() {
    _subscriptions.Dispose();
}

void SceneLoader::LoadScene(const std::string& sceneName, platform::SceneLoadMode mode) {
    // The direct path neither shows the loading view nor releases instances.
    _sceneManager.LoadScene(sceneName, mode);
}

void SceneLoader::LoadSceneAsync(const std::string& sceneName, platform::SceneLoadMode mode) {
    _loadingProgressView.Show();
    _assetManager.ReleaseInstantiatedAssets();
    _sceneManager.LoadSceneAsync(sceneName, mode);
}

void SceneLoader::OnSceneLoaded(const platform::SceneLoaded& loaded) {
    engine::StartupTrace::Mark("scene " + loaded.name);
    // Saved before _currentScene is overwritten below.
    _previousScene = _currentScene;
    if (loaded.mode == platform::SceneLoadMode::Additive) {
        // An additive load still replaces the old scene: loading "Gameplay" over "Lobby" unloads
        // "Lobby". A scene loaded again under its own name is not unloaded, because the name would
        // also match the new one.
        if (!_previousScene.empty() && _previousScene != loaded.name) {
            _sceneManager.UnloadSceneAsync(_previousScene);
        }
        _currentScene = loaded.name;
    } else {
        _currentScene = _sceneManager.ActiveSceneName();
    }
    // The empty text clears the message under the bar.
    _loadingProgressView.Increment(0.2f, "");
    _inGameModel.SetCurrentScene(_currentScene);
    _inGameModel.SetPreviousScene(_previousScene);
}

void SceneLoader::OnSceneUnloaded(const std::string& sceneName) {
    log::Lumbermill::LogError("Unloaded Scene: " + sceneName);
}

} // namespace cardroom::shell
