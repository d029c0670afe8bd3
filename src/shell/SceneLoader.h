#pragma once

#include <string>

#include "shell/ISceneLoader.h"
#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"

namespace cardroom::match {
class InGameModel;
}

namespace cardroom::shell {

class AssetManager;
class LoadingProgressView;

// Changes scenes: shows the loading view and releases the instantiated catalogue objects before a change,
// moves the bar by 0.2 when a scene has loaded, and keeps the current and previous scene names in the
// in-game model. Main thread only.
class SceneLoader final : public ISceneLoader, public engine::IInitializable, public engine::IDisposable {
public:
    CARDROOM_INJECT(LoadingProgressView&, match::InGameModel&, AssetManager&, platform::ISceneManager&);
    SceneLoader(LoadingProgressView& loadingProgressView, match::InGameModel& inGameModel,
                AssetManager& assetManager, platform::ISceneManager& sceneManager);

    void Initialize() override;
    void Dispose() override;

    void LoadScene(const std::string& sceneName, platform::SceneLoadMode mode) override;
    void LoadSceneAsync(const std::string& sceneName, platform::SceneLoadMode mode) override;

    const std::string& PreviousScene() const { return _previousScene; }
    const std::string& CurrentScene() const { return _currentScene; }

private:
    void OnSceneLoaded(const platform::SceneLoaded& loaded);
    void OnSceneUnloaded(const std::string& sceneName);

    LoadingProgressView& _loadingProgressView;
    match::InGameModel& _inGameModel;
    AssetManager& _assetManager;
    platform::ISceneManager& _sceneManager;
    std::string _previousScene;
    std::string _currentScene;
    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::shell
