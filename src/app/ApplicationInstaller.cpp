/*
 * Fills the application context with the models and services shared by the scenes. Most of the
 * work sits in factories, which run when the context starts or when something first resolves their
 * type, not while InstallBindings() runs. A factory may therefore resolve a type bound further
 * down, and doing so makes that object earlier than its place in the list suggests. The transport
 * pointer decides whether the network parts get an HTTP client and sockets.
 */
#include "app/ApplicationInstaller.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "app/ConnectionLostNotice.h"
#include "app/LanguageMemory.h"
#include "economy/EconomyComponents.h"
#include "engine/assets/Resources.h"
#include "engine/device/DesktopVibration.h"
#include "engine/keystore/SecretBoxKeyStore.h"
#include "engine/storereview/DesktopStoreReview.h"
#include "engine/process/ApplicationEvents.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/transport/Transport.h"
#include "lobby/LocalizationController.h"
#include "lobby/SoundManager.h"
#include "lobby/settings/DeckFaceSetting.h"
#include "match/InGameModel.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "net/WebsocketAuthTokenStore.h"
#include "platform/Http.h"
#include "platform/Vibration.h"
#include "reporting/AnalyticsEventLogger.h"
#include "session/ProfileModel.h"
#include "session/SessionInstaller.h"
#include "session/SettingsModel.h"
#include "shell/AssetManager.h"
#include "shell/LoadingProgressView.h"
#include "shell/SceneInitializer.h"
#include "shell/SceneLoader.h"

namespace cardroom::app {

// In this order: the in-game model, the analytics logger, the asset manager, the profile model, the store
// model, the settings model, (the wheel model), the services (session, store, rooms), the loading view,
// the scene loader, the network service, the sound manager, the particles animator.
void ApplicationInstaller::InstallBindings(engine::Context& c) const {
    c.Bind<match::InGameModel>();
    c.Bind<reporting::AnalyticsEventLogger>()
        .FromFactory([](engine::Context& context) {
            // Resolving the profile here makes it before the logger, although it is bound below.
            // The logger gets a function instead of an id, so each call reads the user id current
            // at that moment; the captured reference relies on the context keeping the profile
            // alive.
            auto& profile = context.Resolve<session::IProfileModel>();
            return std::make_shared<reporting::AnalyticsEventLogger>([&profile] { return profile.UserId(); });
        })
        .As<reporting::IAnalyticsEventLogger>()
        .NonLazy();
    c.Bind<shell::AssetManager>().NonLazy();
    c.Bind<session::ProfileModel>().As<session::IProfileModel>().NonLazy();
    economy::InstallEconomyBindings(c);
    c.Bind<session::SettingsModel>().As<session::ISettingsModel>();
    session::BindSessionService(c);
    // Eager, and its factory resolves the network service, so that service is made by this point
    // at the latest, ahead of its own place in the list.
    c.Bind<match::RoomService>()
        .FromFactory([](engine::Context& context) {
            auto& profile = context.Resolve<session::IProfileModel>();
            return std::make_shared<match::RoomService>(context.Resolve<net::NetworkService>(),
                                                        [&profile] { return profile.UserId(); });
        })
        .NonLazy();
    c.Bind<shell::LoadingProgressView>().FromFactory([](engine::Context& context) {
        // The component comes from a template and gets its dependencies afterwards through
        // Construct(). A missing template, or one without the component on its root, throws
        // std::logic_error when the view is first resolved. The returned pointer has an empty
        // deleter, because the world owns the node.
        auto view = InstantiateResource<shell::LoadingProgressView>(
            context.Resolve<engine::Resources>(), shell::LoadingProgressView::RESOURCE_PATH);
        view->Construct(context.Resolve<ui::ISoundManager>(), context.Resolve<engine::FrameLoop>());
        return view;
    });
    c.Bind<shell::SceneLoader>().As<shell::ISceneLoader>().NonLazy();
    // One store of the device's preferences: two objects writing the same file would undo each other's keys.
    c.Bind<engine::KeyValueStore>()
        .FromInstance(std::make_shared<engine::KeyValueStore>(engine::DataDirectory::Path() /
                                                              engine::KeyValueStore::kFileName))
        .As<platform::IKeyValueStore>();
    // A desktop has no vibration motor: the port is there for the features, and does nothing.
    c.Bind<engine::DesktopVibration>()
        .FromInstance(std::make_shared<engine::DesktopVibration>())
        .As<platform::IVibration>();
    c.Bind<LanguageMemory>().NonLazy();
    // The factory copies the settings and the transport pointer instead of capturing `this`:
    // Application::Start() calls this method on a temporary installer, which is gone by the time
    // the context starts and runs the factory. The transport itself is not owned here and must
    // outlive the service.
    c.Bind<net::NetworkService>()
        .FromFactory([settings = settings, transport = transport](engine::Context& context) {
            net::NetworkServiceOptions options;
            const auto& server = settings.server;
            // The default HTTPS port is left out of the host: "play" with port 443 stays "play",
            // with port 8443 it becomes "play:8443".
            options.host = server.port == 443 ? server.host : server.host + ":" + std::to_string(server.port);
            // Resolved as a shared pointer because the token store below takes part in owning it;
            // it is the same store object the other features resolve.
            auto preferences = context.ResolveShared<platform::IKeyValueStore>();
            auto keys = std::make_shared<engine::SecretBoxKeyStore>(engine::DataDirectory::Path() /
                                                                    engine::SecretBoxKeyStore::FileName);
            options.websocket.authTokens = std::make_shared<net::WebsocketAuthTokenStore>(preferences, keys);
            options.websocket.applicationEvents = &context.Resolve<engine::ApplicationEvents>();
            // Without a transport both options keep their defaults, but the service is still made,
            // because the room service, the sound manager and others resolve it in offline runs
            // too.
            if (transport != nullptr) {
                options.http = transport->Http();
                options.websocket.transport = transport->WebSockets();
            }
            auto& profile = context.Resolve<session::IProfileModel>();
            options.userId = [&profile] { return profile.UserId(); };
            return std::make_shared<net::NetworkService>(std::move(options));
        })
        .NonLazy();
    // No factory in this method resolves the notice, so NonLazy() gets it made at context start
    // without waiting for a first use.
    c.Bind<ConnectionLostNotice>().NonLazy();
    c.Bind<lobby::SoundManager>()
        .FromFactory([](engine::Context& context) {
            auto manager = InstantiateResource<lobby::SoundManager>(context.Resolve<engine::Resources>(),
                                                                    lobby::SoundManager::RESOURCE_PATH);
            // Construct() hands over the dependencies before Start() runs. The binding is lazy,
            // but the loading view's factory resolves ISoundManager and so triggers it.
            manager->Construct(context.Resolve<session::ISettingsModel>(),
                               context.Resolve<net::NetworkService>(),
                               context.Resolve<shell::AssetManager>());
            manager->Start();
            return manager;
        })
        .As<ui::ISoundManager>();
    economy::BindParticlesAnimator(c);
    // The card faces: a setting of this device, in a store file of its own.
    c.Bind<lobby::DeckFaceSetting>().FromFactory([](engine::Context&) {
        return std::make_shared<lobby::DeckFaceSetting>(std::make_shared<engine::KeyValueStore>(
            engine::DataDirectory::Path() / lobby::DeckFaceSetting::FILE_NAME));
    });
    // In an offline run this method leaves IHttpClient unbound, so code that wants it has to allow
    // for its absence.
    if (transport != nullptr) {
        // The profile picture is fetched with it.
        c.Bind<platform::IHttpClient>().FromInstance(transport->Http());
    }
    session::InstallIdentityProviders(c);
    c.Bind<engine::DesktopStoreReview>().As<platform::IStoreReview>();
    // What every scene initializer is given.
    c.Bind<shell::SceneAssetServices>().FromFactory([](engine::Context& context) {
        // The values are matched to the struct's fields by position, so a field added or moved
        // there needs the same change here.
        return std::make_shared<shell::SceneAssetServices>(shell::SceneAssetServices{
            context.Resolve<shell::LoadingProgressView>(), context.Resolve<shell::AssetManager>(),
            context.Resolve<platform::IAssetCatalogue>(), context.Resolve<engine::Resources>(),
            [](const std::string& key) {
                // The lookup goes through the controller's static catalogue, which
                // Application::Start() sets before the context exists.
                return lobby::LocalizationController::GetLocalizedTextOrKey(key);
            }});
    });
}

} // namespace cardroom::app
