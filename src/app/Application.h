#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Resources.h"
#include "engine/di/Context.h"
#include "engine/settings/Settings.h"
#include "engine/templates/ComponentRegistry.h"

namespace cardroom::engine {
class ApplicationEvents;
class FrameLoop;
class SceneManager;
class World;
namespace transport {
class Transport;
}
} // namespace cardroom::engine

namespace cardroom::app {

struct ApplicationOptions {
    // The folder of catalogue.json.
    std::filesystem::path assetsDirectory;
    engine::Settings settings;
    // --editor: the developer mode (traffic logs, the development sign-in).
    bool isEditor = false;
    // A debug build, or the editor: the engine log and the analytics debug level are on.
    bool isDebugBuild = false;
    // Without a network (tests of the scene flow): no transport thread is started and the network service
    // has no HTTP client or socket transport.
    bool offline = false;
};

// The client's composition root: the engine's pieces that the game reaches (catalogue, resources, scenes,
// timers), the application context with its bindings in their fixed order, and the four scenes with their
// contexts. Start() builds the application context and loads the preloading scene; the frame loop does the
// rest. Main thread only; the world, backend, texture loader and loop must outlive it.
class Application {
public:
    // The template of a scene's UI camera and dimmer, the first root of every scene with views.
    static const char* const UI_ROOT;
    // Screens at least this many pixels high load the pictures drawn at twice the size.
    static const float PICTURES_2X_FROM_HEIGHT;
    static const std::vector<const char*> BUILT_IN_SPRITES;

    Application(engine::World& world, engine::ITextureLoader& textures, engine::FrameLoop& loop,
                ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // False (logged) when the catalogue cannot be read.
    bool Start();

    engine::Context& ApplicationContext() { return *_context; }
    engine::AssetCatalogue& Catalogue() { return *_catalogue; }
    engine::SceneManager& Scenes() { return *_scenes; }
    // The context of the loaded scene of that name (null when it is not loaded).
    engine::Context* SceneContext(const std::string& sceneName) const;

private:
    void InstallEngineBindings();
    void RegisterScenes();

    engine::World& _world;
    engine::ITextureLoader& _textures;
    engine::FrameLoop& _loop;
    ApplicationOptions _options;
    engine::ComponentRegistry _components;
    std::unique_ptr<engine::AssetCatalogue> _catalogue;
    std::unique_ptr<engine::Resources> _resources;
    std::unique_ptr<engine::SceneManager> _scenes;
    std::unique_ptr<engine::transport::Transport> _transport;
    std::unique_ptr<engine::Context> _context;
    // The contexts of the loaded scenes; the scene manager's unload ends them, and so does the destructor.
    std::map<std::string, std::shared_ptr<engine::Context>> _sceneContexts;
};

} // namespace cardroom::app
