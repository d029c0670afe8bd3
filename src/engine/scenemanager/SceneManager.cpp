/*
 * Loads and unloads scenes against a registry of definitions. The asynchronous calls check their
 * request at once and post the work to the dispatcher; LoadScene runs the same Load directly. Load
 * and Unload share the list of loaded scenes and the active pointer, and each sends its notice
 * only after both are up to date. The posted tasks hold a lifetime watch, so they do nothing once
 * the manager is gone.
 */
#include "engine/scenemanager/SceneManager.h"

#include "engine/log/Log.h"
#include "engine/scenegraph/World.h"

#include <algorithm>

namespace cardroom::engine {

using platform::SceneLoadMode;

SceneManager::SceneManager(World& world, AssetCatalogue* catalogue, MainThreadDispatcher& dispatcher)
    : _world(world), _catalogue(catalogue), _dispatcher(dispatcher) {
}

SceneManager::~SceneManager() {
    // Queued tasks capture this; ending the lifetime makes their Alive check fail, so they return
    // before touching a member.
    _lifetime.End();
}

void SceneManager::Register(SceneDefinition definition) {
    auto it = std::find_if(_definitions.begin(), _definitions.end(),
                           [&](const SceneDefinition& d) { return d.name == definition.name; });
    // Replacing in place keeps one definition per name, which the lookups by name rely on.
    if (it != _definitions.end()) {
        *it = std::move(definition);
    } else {
        _definitions.push_back(std::move(definition));
    }
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return std::any_of(_definitions.begin(), _definitions.end(),
                       [&](const SceneDefinition& d) { return d.name == name; });
}

bool SceneManager::LoadSceneAsync(const std::string& name, SceneLoadMode mode,
                                  std::function<void()> onLoaded) {
    if (!IsRegistered(name)) {
        Log::Error("Scenes: no scene named \"" + name + "\" is registered");
        return false;
    }
    engine::LifetimeWatch alive = _lifetime.Watch();
    _dispatcher.Post([this, alive, name, mode, onLoaded = std::move(onLoaded)]() {
        if (!alive.Alive()) {
            return;
        }
        // The true returned earlier means only that the request was queued. If two additive
        // requests for one name are queued, both return true, but the second finds the scene
        // loaded and its completion is not called.
        if (Load(name, mode) && onLoaded) {
            onLoaded();
        }
    });
    return true;
}

bool SceneManager::LoadScene(const std::string& name, SceneLoadMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scenes: no scene named \"" + name + "\" is registered");
        return false;
    }
    return Load(name, mode);
}

// Both callers check IsRegistered first and definitions are never removed, so the lookup below
// finds an entry to dereference.
bool SceneManager::Load(const std::string& name, SceneLoadMode mode) {
    // Only additive loads refuse a loaded name; a single-mode load may name a loaded scene, which
    // is then unloaded and built anew.
    if (mode == SceneLoadMode::Additive && GetScene(name) != nullptr) {
        Log::Error("Scenes: \"" + name + "\" is already loaded");
        return false;
    }
    // Copied: an installer may register scenes.
    const SceneDefinition definition = *std::find_if(
        _definitions.begin(), _definitions.end(), [&](const SceneDefinition& d) { return d.name == name; });

    if (mode == SceneLoadMode::Single) {
        // Unload erases the scene from the list, so the front is a different scene on each pass.
        while (!_scenes.empty()) {
            Unload(*_scenes.front());
        }
    }

    // The scene is listed before its roots are made, so build and install can find it with
    // GetScene. The list holds pointers, so the reference below stays valid if the vector grows
    // during those callbacks.
    _scenes.push_back(std::make_unique<Scene>(_world, name, _nextHandle++));
    Scene& scene = *_scenes.back();
    for (const std::string& key : definition.rootTemplates) {
        Node* root = _catalogue ? _catalogue->InstantiateNow(key, {}) : nullptr;
        if (root == nullptr) {
            // A missing template is logged and skipped; the load still goes on and succeeds.
            // Without a catalogue this happens for each key.
            Log::Error("Scenes: \"" + name + "\" is missing its root \"" + key + "\"");
            continue;
        }
        scene.AddRoot(*root);
    }
    if (definition.build) {
        definition.build(scene);
    }
    if (definition.install) {
        scene._uninstall = definition.install(scene);
    }
    if (mode == SceneLoadMode::Single || _active == nullptr) {
        _active = &scene;
    }
    _loaded.OnNext({name, mode});
    return true;
}

bool SceneManager::UnloadSceneAsync(const std::string& name, std::function<void()> onUnloaded) {
    Scene* scene = GetScene(name);
    if (scene == nullptr) {
        Log::Error("Scenes: cannot unload \"" + name + "\": it is not loaded");
        return false;
    }
    // The task keeps the handle, not the pointer or the name. If the scene with handle 3 is
    // reloaded as handle 4 before the task runs, the search for 3 finds nothing and the new scene
    // stays loaded.
    const int handle = scene->Handle();
    engine::LifetimeWatch alive = _lifetime.Watch();
    _dispatcher.Post([this, alive, handle, onUnloaded = std::move(onUnloaded)]() {
        if (!alive.Alive()) {
            return;
        }
        auto it = std::find_if(_scenes.begin(), _scenes.end(),
                               [&](const std::unique_ptr<Scene>& s) { return s->Handle() == handle; });
        if (it == _scenes.end()) {
            return; // unloaded meanwhile by a single-mode load
        }
        Unload(**it);
        if (onUnloaded) {
            onUnloaded();
        }
    });
    return true;
}

void SceneManager::Unload(Scene& scene) {
    // The member is emptied before the call, so the uninstaller cannot run a second time.
    if (auto uninstall = std::exchange(scene._uninstall, nullptr)) {
        uninstall();
    }
    DestroyRoots(scene);
    const std::string name = scene.Name();
    auto it = std::find_if(_scenes.begin(), _scenes.end(),
                           [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
    // Taking ownership out of the list keeps the scene alive until this method returns, so the
    // reference and the comparison below remain valid after the erase.
    std::unique_ptr<Scene> removed = std::move(*it);
    _scenes.erase(it);
    if (_active == removed.get()) {
        // The scene loaded earliest takes over: with lobby, table and shop loaded and table
        // active, unloading table makes lobby active.
        _active = _scenes.empty() ? nullptr : _scenes.front().get();
    }
    _unloaded.OnNext(name);
}

void SceneManager::DestroyRoots(Scene& scene) {
    for (Node::Id id : scene._roots) {
        // A root the catalogue reports as released is finished with; the others are destroyed
        // directly, if the world still knows their id.
        if (_catalogue != nullptr && _catalogue->ReleaseInstance(id)) {
            continue;
        }
        if (Node* node = _world.FindById(id)) {
            node->Destroy();
        }
    }
    scene._roots.clear();
}

std::string SceneManager::ActiveSceneName() const {
    return _active ? _active->Name() : std::string();
}

bool SceneManager::SetActiveScene(const std::string& name) {
    Scene* scene = GetScene(name);
    if (scene == nullptr) {
        return false;
    }
    _active = scene;
    return true;
}

Scene* SceneManager::GetScene(const std::string& name) const {
    for (const auto& scene : _scenes) {
        if (scene->Name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

std::vector<std::string> SceneManager::LoadedSceneNames() const {
    std::vector<std::string> names;
    for (const auto& scene : _scenes) {
        names.push_back(scene->Name());
    }
    return names;
}

bool SceneManager::MoveToActiveScene(Node& root) {
    if (_active == nullptr || root.Parent() != nullptr) {
        return false;
    }
    // Removing the id from every scene first leaves the root with one owner, so unloading its
    // former scene no longer destroys it. A root already in the active scene moves to the end of
    // its list.
    for (const auto& scene : _scenes) {
        std::erase(scene->_roots, root.GetId());
    }
    _active->AddRoot(root);
    return true;
}

} // namespace cardroom::engine
