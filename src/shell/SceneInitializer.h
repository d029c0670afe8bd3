#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Lifetime.h"
#include "engine/assets/AssetTypes.h"
#include "engine/di/Lifecycle.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "shell/SceneLabelReference.h"
#include "shell/SceneType.h"

namespace cardroom::engine {
class Resources;
}
namespace cardroom::platform {
class IAssetCatalogue;
}

namespace cardroom::shell {

class AssetManager;
class LoadingProgressView;

// What every scene initializer is given by the container.
struct SceneAssetServices {
    LoadingProgressView& loadingProgress;
    AssetManager& assetManager;
    platform::IAssetCatalogue& catalogue;
    engine::Resources& resources;
    // The player's text for a localization key (the composition root looks it up in the current table); the
    // loading bar's messages are shown through it.
    std::function<std::string(const std::string& key)> localizedText;
};

// The start-up object of one scene: it loads the assets of the scene's label (spreading the scene's share of
// the loading bar over them), instantiates the scene's start-up objects, releases what the previous scene
// loaded and this one does not need, and then announces the scene as ready. Main thread only.
class SceneInitializer : public engine::IInitializable, public engine::IDisposable {
public:
    // The loading bar's message while a scene's assets load.
    static constexpr const char* LOADING_ASSETS_KEY = "loading.assets";

    SceneInitializer(SceneType sceneType, float assetsLoadingProgressAmount,
                     const SceneAssetServices& services);
    ~SceneInitializer() override;

    void Initialize() override { OnInitialize(); }
    void Dispose() override;

    // Raised when a scene's assets are loaded, its start-up objects made and the previous scene's assets
    // released.
    static engine::Observable<SceneType> OnSceneReady() { return SceneReadySubject().AsObservable(); }

    SceneType GetSceneType() const { return _sceneType; }
    const std::vector<engine::AssetLocation>& Locations() const { return _locations; }

protected:
    virtual void OnInitialize() {}
    virtual void OnDispose() {}
    // Subclasses call the base first.
    virtual void OnSceneAssetsLoaded();

    // `step` tied to this scene: once the scene has ended, calling the result does nothing. For callbacks
    // handed to objects that outlive the scene (the loading view, which stays up across scene changes).
    std::function<void()> WhileSceneLives(std::function<void()> step) const;

    // The scene's entry of the resource "LabelReferences".
    std::optional<SceneLabelReference> GetLabelReference();
    void LoadSceneAssets();

    LoadingProgressView& _loadingProgress;
    AssetManager& _assetManager;
    SceneType _sceneType;
    float _assetsLoadingProgressAmount;
    std::optional<SceneLabelReference> _labelReference;
    std::vector<engine::AssetLocation> _locations;

private:
    static engine::Subject<SceneType>& SceneReadySubject();
    std::string LoadingAssetsMessage() const;

    platform::IAssetCatalogue& _catalogue;
    engine::Resources& _resources;
    engine::Lifetime _lifetime;
    std::function<std::string(const std::string&)> _localizedText;
};

} // namespace cardroom::shell
