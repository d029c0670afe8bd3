#pragma once

// The scene manager: what the game needs of its engine's scenes. (Facts about the program and the device are
// engine::SystemInfo in engine/runtime, the pause and quit notices engine::ApplicationEvents in
// engine/process.)

#include <functional>
#include <string>

// The engine's observable values, by name only (engine/reactive/Observable.h).
namespace cardroom::engine {
template <class T> class Observable;
}

namespace cardroom::platform {

enum class SceneLoadMode { Single, Additive };

struct SceneLoaded {
    std::string name;
    SceneLoadMode mode = SceneLoadMode::Single;
};

// The engine's scenes, by name. Loading happens in the background and completes on a later frame, on the main
// thread; the notices are delivered there too.
class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    // Starts loading the scene; `onLoaded` (may be empty) runs after the scene-loaded notice. Single mode
    // first unloads every loaded scene (their unloaded notices come before the loaded one) and makes the new
    // scene the active one; additive mode adds the scene beside the others. False when no scene of that name
    // is registered (logged).
    virtual bool LoadSceneAsync(const std::string& name, SceneLoadMode mode,
                                std::function<void()> onLoaded = {}) = 0;
    // The same, at once: the scene is loaded and the notices given when the call returns.
    virtual bool LoadScene(const std::string& name, SceneLoadMode mode) = 0;
    // Unloads a loaded scene on a later frame; `onUnloaded` runs after the scene-unloaded notice.
    virtual bool UnloadSceneAsync(const std::string& name, std::function<void()> onUnloaded = {}) = 0;
    // The active scene's name ("" before the first load).
    virtual std::string ActiveSceneName() const = 0;
    // A scene and the mode it was loaded in, once its roots exist and its installer has run.
    virtual engine::Observable<SceneLoaded> OnSceneLoaded() const = 0;
    // The name of a scene whose roots were destroyed and whose context was ended.
    virtual engine::Observable<std::string> OnSceneUnloaded() const = 0;
};

} // namespace cardroom::platform
