#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Lifetime.h"
#include "platform/SceneManager.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/reactive/Subject.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scenemanager/Scene.h"

namespace cardroom::engine {

// What a scene is made of, registered under its name.
struct SceneDefinition {
    std::string name;
    // Catalogue keys of the view templates instantiated as the scene's first roots, in order.
    std::vector<std::string> rootTemplates;
    // Makes further roots in code, after the templates.
    std::function<void(Scene&)> build;
    // Runs once every root exists: the scene's container context is made here. The function it returns (may
    // be empty) ends that context when the scene unloads, before its roots are destroyed.
    std::function<std::function<void()>(Scene&)> install;
};

// The registry of scenes and the loaded ones. A scene loads in the background: the request returns at once
// and the scene is built on a later frame, on the main thread, in this order: (single mode) every loaded
// scene unloads, each with its unloaded notice; the roots are made; the installer runs; the scene becomes the
// active one (single mode, or when it is the only one); the loaded notice; the caller's completion. Requests
// are served in the order they were made. Main thread only.
//
// Only a scene's own roots go with it: roots made elsewhere (the loading view and the sound manager, which
// live for the whole run) stay until they are destroyed or handed to a scene with MoveToScene.
class SceneManager final : public platform::ISceneManager {
public:
    SceneManager(World& world, AssetCatalogue* catalogue = nullptr,
                 MainThreadDispatcher& dispatcher = MainThreadDispatcher::Main());
    ~SceneManager() override;

    // A later definition under the same name replaces the earlier one (for scenes not loaded yet).
    void Register(SceneDefinition definition);
    bool IsRegistered(const std::string& name) const;

    // platform::ISceneManager
    bool LoadSceneAsync(const std::string& name, platform::SceneLoadMode mode,
                        std::function<void()> onLoaded = {}) override;
    bool LoadScene(const std::string& name, platform::SceneLoadMode mode) override;
    bool UnloadSceneAsync(const std::string& name, std::function<void()> onUnloaded = {}) override;
    std::string ActiveSceneName() const override;
    Observable<platform::SceneLoaded> OnSceneLoaded() const override { return _loaded.AsObservable(); }
    Observable<std::string> OnSceneUnloaded() const override { return _unloaded.AsObservable(); }

    Scene* ActiveScene() const { return _active; }
    // False when the scene is not loaded.
    bool SetActiveScene(const std::string& name);
    Scene* GetScene(const std::string& name) const;
    std::vector<std::string> LoadedSceneNames() const;

    // Makes a root of the world part of the active scene (false when no scene is active).
    bool MoveToActiveScene(Node& root);

private:
    bool Load(const std::string& name, platform::SceneLoadMode mode);
    void Unload(Scene& scene);
    void DestroyRoots(Scene& scene);

    World& _world;
    AssetCatalogue* _catalogue;
    MainThreadDispatcher& _dispatcher;
    std::vector<SceneDefinition> _definitions;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active = nullptr;
    int _nextHandle = 1;
    Subject<platform::SceneLoaded> _loaded;
    Subject<std::string> _unloaded;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::engine
