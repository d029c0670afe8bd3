/*
 * Builds the client's long-lived objects and takes them down again. The constructor makes the
 * catalogue, the resources and the scene manager; Start() then reads the catalogue, makes the
 * transport unless offline, fills and starts the application context, and finally registers the
 * scenes and loads the first. Each loaded scene gets a child context, kept in _sceneContexts until
 * the scene's teardown callback or the destructor takes it out. ApplicationContext() needs a
 * successful Start(), since the context does not exist before it.
 */
#include "app/Application.h"

#include <utility>

#include "app/ApplicationInstaller.h"
#include "app/ApplicationSettingsInstaller.h"
#include "app/ClientComponents.h"
#include "app/scenes/SceneInstallers.h"
#include "engine/process/ApplicationEvents.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/StartupTrace.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/SceneManager.h"
#include "engine/transport/Transport.h"
#include "lobby/LocalizationController.h"
#include "log/Lumbermill.h"
#include "shell/SceneType.h"

namespace cardroom::app {

namespace {} // namespace

const char* const Application::UI_ROOT = "UiRoot";
// The limit itself counts: a height of 1620 selects scale 2, a height of 1440 stays at 1. The
// height is read once, in the constructor, so a later resize does not change the scale.
const float Application::PICTURES_2X_FROM_HEIGHT = 1620.0f;
const std::vector<const char*> Application::BUILT_IN_SPRITES = {"Sprites/Felt", "Sprites/LogoCard",
                                                                "Sprites/BarFrame", "Sprites/BarTrack"};

Application::Application(engine::World& world, engine::ITextureLoader& textures, engine::FrameLoop& loop,
                         ApplicationOptions options)
    : _world(world), _textures(textures), _loop(loop), _options(std::move(options)),
      _components(ClientComponents(_loop)) {
    // The decoders hold the address of _components, which is declared before _catalogue and so is
    // built before it and destroyed after it; keep that order in the header.
    engine::AssetDecoders decoders{&_textures, nullptr, &_components, &_world};
    // The pictures are drawn for a 1080-pixel-high screen; from one and a half times that on, the 2x copies.
    decoders.pictureScale = _world.ScreenSize().y >= PICTURES_2X_FROM_HEIGHT ? 2 : 1;
    _catalogue = std::make_unique<engine::AssetCatalogue>(decoders);
    _resources = std::make_unique<engine::Resources>(*_catalogue);
    _scenes = std::make_unique<engine::SceneManager>(_world, _catalogue.get());
}

Application::~Application() {
    // Scenes end first (their contexts refer to the application context), then the application context.
    auto scenes = std::move(_sceneContexts);
    // The loop runs over a local map, so a scene teardown that erases from _sceneContexts during
    // Dispose() cannot invalidate it.
    for (auto& [name, context] : scenes) {
        context->Dispose();
    }
    if (_context) {
        _context->Dispose();
    }
    // The controller's catalogue is static state that outlives this object, so it is cleared
    // before the member it points to is destroyed.
    lobby::LocalizationController::SetCatalogue(nullptr);
}

bool Application::Start() {
    if (!_catalogue->LoadCatalogueFile(_options.assetsDirectory / "catalogue.json")) {
        log::Lumbermill::LogError("The asset catalogue " +
                                  (_options.assetsDirectory / "catalogue.json").string() +
                                  " cannot be read.");
        return false;
    }
    engine::StartupTrace::Mark("catalogue");
    lobby::LocalizationController::SetCatalogue(_catalogue.get());
    // The pictures of the start-up views are built in: in memory before any scene or resource needs them.
    for (const char* sprite : BUILT_IN_SPRITES) {
        _resources->Load(sprite);
    }
    engine::StartupTrace::Mark("built-in sprites");
    log::Lumbermill::SetRunningInEditor(_options.isEditor);
    log::Lumbermill::SetDebugBuild(_options.isDebugBuild);
    if (!_options.offline) {
        platform::TransportSettings transport;
        transport.caFile = _options.settings.server.caFile;
        transport.connectTimeout = _options.settings.server.connectTimeout;
        transport.requestTimeout = _options.settings.server.requestTimeout;
        _transport = std::make_unique<engine::transport::Transport>(transport);
    }

    _context = std::make_unique<engine::Context>("Application");
    InstallEngineBindings();
    ApplicationSettingsInstaller::Load(*_resources).InstallBindings(*_context, _loop, _options.isDebugBuild);
    ApplicationInstaller{_options.settings, _transport.get()}.InstallBindings(*_context);
    // Starting makes the eager bindings, whose factories resolve the engine's pieces, so the three
    // installers above have to run first.
    _context->Start();
    engine::StartupTrace::Mark("application context");

    RegisterScenes();
    _scenes->LoadScene(shell::SceneNames::PRELOADING, platform::SceneLoadMode::Single);
    engine::StartupTrace::Mark("preloading scene");
    return true;
}

void Application::InstallEngineBindings() {
    engine::Context& c = *_context;
    c.Bind<engine::World>().FromInstance(_world);
    c.Bind<engine::FrameLoop>().FromInstance(_loop);
    c.Bind<engine::TimerScheduler>().FromInstance(_loop.Timers());
    c.Bind<engine::AssetCatalogue>().FromInstance(*_catalogue).As<platform::IAssetCatalogue>();
    c.Bind<engine::Resources>().FromInstance(*_resources);
    c.Bind<engine::SceneManager>().FromInstance(*_scenes).As<platform::ISceneManager>();
    c.Bind<engine::ApplicationEvents>().FromInstance(engine::ApplicationEvents::Main());
    // The context gets its own copy: a later change to _options.settings would not reach it.
    c.Bind<engine::Settings>().FromInstance(std::make_shared<engine::Settings>(_options.settings));
    c.Bind<engine::ITextureLoader>().FromInstance(_textures);
}

engine::Context* Application::SceneContext(const std::string& sceneName) const {
    auto found = _sceneContexts.find(sceneName);
    return found == _sceneContexts.end() ? nullptr : found->second.get();
}

void Application::RegisterScenes() {
    // Each scene's context is made when the scene has its roots and ends (every disposable disposed) before
    // they are destroyed.
    auto scene = [this](const char* name, bool hasViews,
                        std::function<void(engine::Context&, engine::Scene&)> bind) {
        engine::SceneDefinition definition;
        definition.name = name;
        if (hasViews) {
            definition.rootTemplates.push_back(UI_ROOT);
        }
        definition.rootTemplates.push_back(std::string("Scenes/") + name);
        // The callbacks keep `name` as a bare pointer, so it must be a string that lives as long
        // as the scene manager, such as the SceneNames constants.
        definition.install = [this, name,
                              bind = std::move(bind)](engine::Scene& loaded) -> std::function<void()> {
            auto context = std::make_shared<engine::Context>(name, _context.get());
            bind(*context, loaded);
            // Stored before Start(), so that SceneContext() already finds the context while its
            // eager objects are being made.
            _sceneContexts[name] = context;
            context->Start();
            // Weak, so that the teardown does not keep the context alive: once the destructor has
            // released the contexts, lock() gives null and the callback leaves the map alone.
            std::weak_ptr<engine::Context> weak = context;
            return [this, name, weak] {
                // The locked pointer keeps the context alive after the erase drops the map's
                // reference, so Dispose() still has an object to work on.
                if (auto ended = weak.lock()) {
                    _sceneContexts.erase(name);
                    ended->Dispose();
                }
            };
        };
        _scenes->Register(std::move(definition));
    };
    // The scene callbacks run after this method returns; they refer to the object owned by
    // _resources, which is declared before _scenes and outlives it.
    engine::Resources& resources = *_resources;
    scene(shell::SceneNames::PRELOADING, false,
          [](engine::Context& c, engine::Scene&) { InstallPreloadingScene(c); });
    scene(shell::SceneNames::LOADING, true,
          [&resources](engine::Context& c, engine::Scene& s) { InstallLoadingScene(c, s, resources); });
    scene(shell::SceneNames::LOBBY, true,
          [&resources](engine::Context& c, engine::Scene& s) { InstallLobbyScene(c, s, resources); });
    scene(shell::SceneNames::GAMEPLAY, true,
          [&resources](engine::Context& c, engine::Scene& s) { InstallGameplayScene(c, s, resources); });
}

} // namespace cardroom::app
