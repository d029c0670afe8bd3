#include "app/scenes/SceneInstallers.h"

#include "app/LanguageMemory.h"
#include "app/scenes/GameplayInitializer.h"
#include "app/scenes/LoadingInitializer.h"
#include "app/scenes/LobbyInitializer.h"
#include "app/scenes/PreloadingInitializer.h"
#include "economy/EconomyComponents.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/di/Context.h"
#include "engine/process/ApplicationEvents.h"
#include "engine/runtime/TimerScheduler.h"
#include "engine/scenemanager/Scene.h"
#include "engine/settings/Settings.h"
#include "gameplay/GameplayComponents.h"
#include "gameplay/cards/CardPool.h"
#include "gameplay/table/TableController.h"
#include "lobby/LobbyComponents.h"
#include "match/ConnectionChecker.h"
#include "match/GameService.h"
#include "match/GameplayModel.h"
#include "net/NetworkService.h"
#include "session/IProfileModel.h"
#include "ui/IWindowManager.h"
#include "session/ISettingsModel.h"
#include "session/ui/LoadingSceneInstaller.h"
#include "session/ui/SignInCoordinator.h"
#include "shell/AssetManager.h"
#include "shell/ISceneLoader.h"
#include "ui/ViewFrameworkInstaller.h"

namespace cardroom::app {

void InstallPreloadingScene(engine::Context& context) {
    context.Bind<PreloadingInitializer>();
}

// The view framework, then the sign-in (data mapper and coordinator), then the initializer.
void InstallLoadingScene(engine::Context& context, engine::Scene& scene, engine::Resources& resources) {
    ui::InstallViewFramework(context, scene, resources);
    session::InstallLoadingSceneBindings(context);
    context.Bind<LoadingInitializer>().NonLazy();
}

// The view framework, the wheel service, the economy's not-enough pop-ups, the lobby model, the
// initializer, (the store item factory, the notification, level-up, ad and offer bindings).
void InstallLobbyScene(engine::Context& context, engine::Scene& scene, engine::Resources& resources) {
    ui::InstallViewFramework(context, scene, resources);
    economy::InstallWheelBindings(context);
    economy::InstallEconomyLobbyBindings(context);
    lobby::InstallLobbyBindings(context);
    context.Bind<LobbyInitializer>().NonLazy();
}

// The view framework, the messaging model (with what the screen's controllers share), the gameplay model, the
// game service, the card pool, the table controller, the initializer, (the store item factory,) the connection
// checker. The scene itself is bound for the objects that place nodes in it (the cards' containers).
void InstallGameplayScene(engine::Context& context, engine::Scene& scene, engine::Resources& resources) {
    context.Bind<engine::Scene>().FromInstance(scene);
    ui::InstallViewFramework(context, scene, resources);
    gameplay::InstallGameplayPresentation(context);
    context.Bind<match::GameplayModel>().As<match::IGameplayModel>().NonLazy();
    context.Bind<match::GameService>()
        .FromFactory([](engine::Context& c) {
            auto& profile = c.Resolve<session::IProfileModel>();
            return std::make_shared<match::GameService>(c.Resolve<net::NetworkService>(),
                                                        c.Resolve<match::IGameplayModel>(),
                                                        [&profile] { return profile.UserId(); });
        })
        .NonLazy();
    context.Bind<gameplay::CardPool>()
        .FromFactory([&scene](engine::Context& c) {
            return std::make_shared<gameplay::CardPool>(c.Resolve<shell::AssetManager>(),
                                                        c.Resolve<engine::AssetCatalogue>(), scene);
        })
        .As<gameplay::ICardPool>();
    context.Bind<gameplay::TableController>().NonLazy();
    context.Bind<GameplayInitializer>().NonLazy();
    context.Bind<match::ConnectionChecker>()
        .FromFactory([](engine::Context& c) {
            return std::make_shared<match::ConnectionChecker>(c.Resolve<net::NetworkService>(),
                                                              c.Resolve<engine::TimerScheduler>());
        })
        .NonLazy();
}

} // namespace cardroom::app
