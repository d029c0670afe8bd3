#pragma once

// What the game needs of its engine beyond the scene graph, the canvas and the frame loop: facts about the
// program and the device, the application's pause and quit notices, and the scenes. The engine's
// implementations are engine::SystemInfo, engine::ApplicationEvents and engine::SceneManager.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/reactive/Observable.h"

namespace cardroom::platform {

enum class RuntimePlatform { Linux, Windows, MacOS, Android, IPhone };

class IApplicationInfo {
public:
    virtual ~IApplicationInfo() = default;
    virtual std::string Version() const = 0;
    virtual RuntimePlatform Platform() const = 0;
    virtual std::string DeviceModel() const = 0;
    virtual std::string OperatingSystem() const = 0;
    // Running in the developer mode (--editor).
    virtual bool IsEditor() const = 0;
    virtual std::filesystem::path PersistentDataPath() const = 0;
};

enum class SceneLoadMode { Single, Additive };

// The engine's scenes, by name. Loading happens in the background and completes on a later frame, on the main
// thread; the notices are delivered there too.
class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    // Starts loading the scene; `onLoaded` (may be empty) runs after the scene-loaded notice. False when no
    // scene of that name is registered (logged).
    virtual bool LoadSceneAsync(const std::string& name, SceneLoadMode mode,
                                std::function<void()> onLoaded = {}) = 0;
    // Unloads a loaded scene on a later frame; `onUnloaded` runs after the scene-unloaded notice.
    virtual bool UnloadSceneAsync(const std::string& name, std::function<void()> onUnloaded = {}) = 0;
    // The active scene's name ("" before the first load).
    virtual std::string ActiveSceneName() const = 0;
    // Names of the scenes loaded or unloaded.
    virtual engine::Observable<std::string> OnSceneLoaded() const = 0;
    virtual engine::Observable<std::string> OnSceneUnloaded() const = 0;
};

} // namespace cardroom::platform
