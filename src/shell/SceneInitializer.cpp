/*
 * Runs the asset loading of one scene as a chain of asynchronous steps. LoadSceneAssets finds the
 * scene's label, asks the catalogue for its locations and loads them, moving the loading bar per
 * asset; OnSceneAssetsLoaded then instantiates the start-up keys, calls Unload and raises the
 * shared ready subject. A lifetime watch guards the loading callbacks, so none of them touches the
 * initializer once Dispose or the destructor has ended the lifetime.
 */
#include "shell/SceneInitializer.h"

#include "engine/assets/Resources.h"
#include "engine/runtime/StartupTrace.h"
#include "platform/AssetCatalogue.h"
#include "shell/AssetManager.h"
#include "shell/LoadingProgressView.h"
#include "shell/SceneLabelReferences.h"

namespace cardroom::shell {

SceneInitializer::SceneInitializer(SceneType sceneType, float assetsLoadingProgressAmount,
                                   const SceneAssetServices& services)
    : _loadingProgress(services.loadingProgress), _assetManager(services.assetManager), _sceneType(sceneType),
      _assetsLoadingProgressAmount(assetsLoadingProgressAmount), _catalogue(services.catalogue),
      _resources(services.resources), _localizedText(services.localizedText) {
}

SceneInitializer::~SceneInitializer() {
    _lifetime.End();
}

void SceneInitializer::Dispose() {
    // Steps still on their way belong to a scene that has ended.
    _lifetime.End();
    // Runs after the lifetime has ended, so guarded steps are already inert while a subclass
    // cleans up.
    OnDispose();
}

engine::Subject<SceneType>& SceneInitializer::SceneReadySubject() {
    // One subject serves all initializers, so a subscriber hears every scene and tells them apart
    // by the value.
    static engine::Subject<SceneType> subject;
    return subject;
}

std::function<void()> SceneInitializer::WhileSceneLives(std::function<void()> step) const {
    return [alive = _lifetime.Watch(), step = std::move(step)] {
        if (alive.Alive() && step) {
            step();
        }
    };
}

std::optional<SceneLabelReference> SceneInitializer::GetLabelReference() {
    return SceneLabelReferences::Load(_resources).Get(_sceneType);
}

std::string SceneInitializer::LoadingAssetsMessage() const {
    return _localizedText ? _localizedText(LOADING_ASSETS_KEY) : std::string();
}

void SceneInitializer::LoadSceneAssets() {
    _labelReference = GetLabelReference();
    // A scene without an entry loads nothing from here and raises no ready event.
    if (!_labelReference) {
        return;
    }
    engine::LifetimeWatch alive = _lifetime.Watch();
    _catalogue.LoadLocationsAsync(
        _labelReference->labelReference, [this, alive](const std::vector<engine::AssetLocation>& locations) {
            if (!alive.Alive()) {
                return;
            }
            _locations = locations;
            // Splits the scene's share evenly: 0.6 over 12 assets moves the bar 0.05 each. An
            // empty list would divide by zero.
            const float perAsset = locations.empty()
                                       ? 0.0f
                                       : _assetsLoadingProgressAmount / static_cast<float>(locations.size());
            _assetManager.LoadAssetsAsync(
                _locations,
                [this, alive, perAsset](const engine::Asset&) {
                    if (alive.Alive() && _sceneType != SceneType::Preloading) {
                        _loadingProgress.Increment(perAsset, LoadingAssetsMessage());
                    }
                },
                [this, alive] {
                    if (alive.Alive()) {
                        OnSceneAssetsLoaded();
                    }
                });
        });
}

void SceneInitializer::OnSceneAssetsLoaded() {
    engine::StartupTrace::Mark("assets of scene " + std::to_string(static_cast<int>(_sceneType)));
    for (const std::string& key : _labelReference->instantiateOnLoad) {
        _assetManager.InstantiateAsset(key);
    }
    // Copied so that the callback holds no pointer to this initializer and can still announce the
    // scene after it is gone.
    const SceneType sceneType = _sceneType;
    _assetManager.Unload(_locations, [sceneType] { SceneReadySubject().OnNext(sceneType); });
}

} // namespace cardroom::shell
