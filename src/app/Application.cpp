#include "app/Application.h"

#include <utility>

#include "app/ApplicationSettingsInstaller.h"
#include "app/AssetManager.h"
#include "app/ClientComponents.h"
#include "app/LoadingProgressView.h"
#include "app/SceneInitializer.h"
#include "app/SceneLoader.h"
#include "app/SceneType.h"
#include "app/log/Lumbermill.h"
#include "app/scenes/GameplayInitializer.h"
#include "app/scenes/LoadingInitializer.h"
#include "app/scenes/LobbyInitializer.h"
#include "app/scenes/PreloadingInitializer.h"
#include "engine/keystore/SecretBoxKeyStore.h"
#include "engine/platform/ApplicationEvents.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/scenes/SceneManager.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/transport/Transport.h"
#include "lobby/LocalizationController.h"
#include "lobby/SoundManager.h"
#include "match/InGameModel.h"
#include "net/NetworkService.h"
#include "net/WebsocketAuthTokenStore.h"
#include "reporting/AnalyticsEventLogger.h"
#include "session/ISettingsModel.h"
#include "ui/ViewFrameworkInstaller.h"

#include "session/ProfileModel.h"
#include "session/SettingsModel.h"

namespace cardroom::app {

namespace {

// A template resource instantiated as a root of the world outside every scene, so that it lives for the run.
template <class T> std::shared_ptr<T> InstantiateResource(engine::Resources& resources, const char* path) {
    engine::Node* node = resources.Instantiate(path);
    T* component = node != nullptr ? node->GetComponent<T>() : nullptr;
    if (component == nullptr) {
        throw std::logic_error(std::string("The resource \"") + path + "\" is not a template with a " +
                               engine::TypeName(typeid(T)) + " on its root.");
    }
    // The world owns the node; the context only refers to it.
    return std::shared_ptr<T>(component, [](T*) {});
}

} // namespace

const char* const Application::UI_ROOT = "UiRoot";
const std::vector<const char*> Application::BUILT_IN_SPRITES = {"Sprites/Felt", "Sprites/LogoCard",
                                                                "Sprites/BarFrame", "Sprites/BarTrack"};

Application::Application(engine::World& world, engine::ITextureLoader& textures, engine::FrameLoop& loop,
                         ApplicationOptions options)
    : _world(world), _textures(textures), _loop(loop), _options(std::move(options)),
      _components(ClientComponents()) {
    _catalogue = std::make_unique<engine::AssetCatalogue>(
        engine::AssetDecoders{&_textures, nullptr, &_components, &_world});
    _resources = std::make_unique<engine::Resources>(*_catalogue);
    _scenes = std::make_unique<engine::SceneManager>(_world, _catalogue.get());
}

Application::~Application() {
    // Scenes end first (their contexts refer to the application context), then the application context.
    auto scenes = std::move(_sceneContexts);
    for (auto& [name, context] : scenes) {
        context->Dispose();
    }
    if (_context) {
        _context->Dispose();
    }
    lobby::LocalizationController::SetCatalogue(nullptr);
}

bool Application::Start() {
    if (!_catalogue->LoadCatalogueFile(_options.assetsDirectory / "catalogue.json")) {
        Lumbermill::LogError("The asset catalogue " + (_options.assetsDirectory / "catalogue.json").string() +
                             " cannot be read.");
        return false;
    }
    lobby::LocalizationController::SetCatalogue(_catalogue.get());
    // The pictures of the start-up views are built in: in memory before any scene or resource needs them.
    for (const char* sprite : BUILT_IN_SPRITES) {
        _resources->Load(sprite);
    }
    Lumbermill::SetRunningInEditor(_options.isEditor);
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
    InstallApplicationBindings();
    _context->Start();

    RegisterScenes();
    _scenes->LoadScene(SceneNames::PRELOADING, platform::SceneLoadMode::Single);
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
    c.Bind<engine::Settings>().FromInstance(std::make_shared<engine::Settings>(_options.settings));
}

void Application::InstallApplicationBindings() {
    engine::Context& c = *_context;
    c.Bind<match::InGameModel>();
    c.Bind<reporting::AnalyticsEventLogger>()
        .FromFactory([](engine::Context& context) {
            auto& profile = context.Resolve<session::IProfileModel>();
            return std::make_shared<reporting::AnalyticsEventLogger>([&profile] { return profile.UserId(); });
        })
        .As<reporting::IAnalyticsEventLogger>()
        .NonLazy();
    c.Bind<AssetManager>().NonLazy();
    c.Bind<session::ProfileModel>().As<session::IProfileModel>().NonLazy();
    c.Bind<session::SettingsModel>().As<session::ISettingsModel>();
    c.Bind<LoadingProgressView>().FromFactory([](engine::Context& context) {
        auto view = InstantiateResource<LoadingProgressView>(context.Resolve<engine::Resources>(),
                                                             LoadingProgressView::RESOURCE_PATH);
        view->Construct(context.Resolve<lobby::ISoundManager>(), context.Resolve<engine::FrameLoop>());
        return view;
    });
    c.Bind<SceneLoader>().As<ISceneLoader>().NonLazy();
    c.Bind<net::NetworkService>()
        .FromFactory([this](engine::Context& context) {
            net::NetworkServiceOptions options;
            const auto& server = _options.settings.server;
            options.host = server.port == 443 ? server.host : server.host + ":" + std::to_string(server.port);
            auto preferences = std::make_shared<engine::KeyValueStore>(engine::DataDirectory::Path() /
                                                                       engine::KeyValueStore::kFileName);
            auto keys = std::make_shared<engine::SecretBoxKeyStore>(engine::DataDirectory::Path() /
                                                                    engine::SecretBoxKeyStore::FileName);
            options.websocket.authTokens = std::make_shared<net::WebsocketAuthTokenStore>(preferences, keys);
            options.websocket.applicationEvents = &context.Resolve<engine::ApplicationEvents>();
            if (_transport) {
                options.http = _transport->Http();
                options.websocket.transport = _transport->WebSockets();
            }
            auto& profile = context.Resolve<session::IProfileModel>();
            options.userId = [&profile] { return profile.UserId(); };
            return std::make_shared<net::NetworkService>(std::move(options));
        })
        .NonLazy();
    c.Bind<lobby::SoundManager>()
        .FromFactory([](engine::Context& context) {
            auto manager = InstantiateResource<lobby::SoundManager>(context.Resolve<engine::Resources>(),
                                                                    lobby::SoundManager::RESOURCE_PATH);
            manager->Construct(context.Resolve<session::ISettingsModel>(),
                               context.Resolve<net::NetworkService>(), context.Resolve<AssetManager>());
            manager->Start();
            return manager;
        })
        .As<lobby::ISoundManager>();
    // What every scene initializer is given.
    c.Bind<SceneAssetServices>().FromFactory([](engine::Context& context) {
        return std::make_shared<SceneAssetServices>(SceneAssetServices{
            context.Resolve<LoadingProgressView>(), context.Resolve<AssetManager>(),
            context.Resolve<platform::IAssetCatalogue>(), context.Resolve<engine::Resources>()});
    });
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
        definition.install = [this, name,
                              bind = std::move(bind)](engine::Scene& loaded) -> std::function<void()> {
            auto context = std::make_shared<engine::Context>(name, _context.get());
            bind(*context, loaded);
            _sceneContexts[name] = context;
            context->Start();
            std::weak_ptr<engine::Context> weak = context;
            return [this, name, weak] {
                if (auto ended = weak.lock()) {
                    _sceneContexts.erase(name);
                    ended->Dispose();
                }
            };
        };
        _scenes->Register(std::move(definition));
    };
    engine::Resources& resources = *_resources;
    scene(SceneNames::PRELOADING, false,
          [](engine::Context& c, engine::Scene&) { c.Bind<PreloadingInitializer>(); });
    scene(SceneNames::LOADING, true, [&resources](engine::Context& c, engine::Scene& s) {
        ui::InstallViewFramework(c, s, resources);
        c.Bind<LoadingInitializer>().NonLazy();
    });
    scene(SceneNames::LOBBY, true, [&resources](engine::Context& c, engine::Scene& s) {
        ui::InstallViewFramework(c, s, resources);
        c.Bind<LobbyInitializer>().NonLazy();
    });
    scene(SceneNames::GAMEPLAY, true, [&resources](engine::Context& c, engine::Scene& s) {
        ui::InstallViewFramework(c, s, resources);
        c.Bind<GameplayInitializer>().NonLazy();
    });
}

} // namespace cardroom::app
