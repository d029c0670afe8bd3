/*
 * Connects the economy's classes to the rest of the program in two ways: components are registered
 * under names, and models, services and managers are bound in dependency injection contexts. The
 * store and wheel models and the store service go on the application context, while the wheel
 * service, the HUD parts, the adverts, the notifications and the offers go on the lobby scene's.
 * The lobby's wheel service resolves models that are bound at application level, so both levels
 * have to be set up for it to work. Factories are used where an object needs more than its bound
 * dependencies, such as a user id callback or a template.
 */
#include "economy/EconomyComponents.h"

#include <stdexcept>

#include "economy/ads/AdsModel.h"
#include "economy/ads/AdsService.h"
#include "economy/ads/HouseAdNetwork.h"
#include "economy/ads/HouseAdvert.h"
#include "economy/ads/RewardedAdsManager.h"
#include "economy/PendingRewardChecks.h"
#include "economy/levelup/LevelupManager.h"
#include "economy/levelup/LevelupPopup.h"
#include "economy/levelup/LevelupPopupAnimator.h"
#include "economy/levelup/LevelupService.h"
#include "economy/notenough/NotEnoughCurrencyPopups.h"
#include "economy/notenough/NotEnoughPopups.h"
#include "economy/notifications/NotificationsManager.h"
#include "economy/notifications/NotificationsService.h"
#include "economy/offers/OffersManager.h"
#include "economy/offers/OffersService.h"
#include "economy/rateus/RateUsPopup.h"
#include "economy/rateus/RateUsService.h"
#include "economy/rateus/RateUsStarButton.h"
#include "economy/rewards/ChestAnimation.h"
#include "economy/rewards/ParticlesAnimatorLayout.h"
#include "economy/rewards/RewardPopup.h"
#include "economy/store/HudStore.h"
#include "economy/store/LocalTime.h"
#include "economy/store/PurchasableStoreItemComponent.h"
#include "economy/store/StoreItemFactory.h"
#include "economy/store/StoreModel.h"
#include "economy/store/StorePanel.h"
#include "economy/store/StorePanelAnimator.h"
#include "economy/store/StoreService.h"
#include "economy/wheel/HudWheel.h"
#include "economy/wheel/WheelModel.h"
#include "economy/wheel/WheelScreen.h"
#include "economy/wheel/WheelSector.h"
#include "economy/wheel/WheelSectorAnimator.h"
#include "economy/wheel/WheelService.h"
#include "economy/wheel/WheelSword.h"
#include "net/NetworkService.h"
#include "engine/assets/Resources.h"
#include "economy/store/StoreTab.h"
#include "economy/store/StoreTabAnimator.h"
#include "economy/store/StoreToggle.h"
#include "economy/store/WatchStoreItemComponent.h"
#include "economy/store/WheelStoreItemComponent.h"
#include "engine/di/Context.h"
#include "engine/templates/ComponentRegistry.h"
#include "match/InGameModel.h"
#include "session/IProfileModel.h"
#include "ui/FrameLoopBehaviour.h"

namespace cardroom::economy {

// Each string is the name its component is registered under, spelled like the class but not tied
// to it by the compiler. Renaming a class therefore leaves its string unchanged, and a mistyped
// string still compiles. A new component needs its own line here, with RegisterView for views and
// RegisterBehaviour for the animators, tabs, items and other parts.
void RegisterEconomyComponents(engine::ComponentRegistry& registry, engine::FrameLoop& frameLoop) {
    ui::RegisterView<NotEnoughGoldsPopup>(registry, "NotEnoughGoldsPopup");
    ui::RegisterView<NotEnoughSilversPopup>(registry, "NotEnoughSilversPopup");
    ui::RegisterView<NotEnoughCrystalsPopup>(registry, "NotEnoughCrystalsPopup");
    ui::RegisterView<StorePanel>(registry, "StorePanel");
    ui::RegisterView<RewardPopup>(registry, "RewardPopup");
    ui::RegisterBehaviour<RewardPopupAnimator>(registry, "RewardPopupAnimator");
    // This one and RateUsPopupAnimator are registered together with the frame loop; the other
    // behaviours get only the registry and a name.
    ui::RegisterBehaviourWithFrameLoop<ChestAnimation>(registry, "ChestAnimation", frameLoop);
    ui::RegisterBehaviour<ParticlesAnimatorLayout>(registry, "ParticlesAnimatorLayout");
    ui::RegisterBehaviour<StorePanelAnimator>(registry, "StorePanelAnimator");
    ui::RegisterBehaviour<StoreTab>(registry, "StoreTab");
    ui::RegisterBehaviour<StoreTabAnimator>(registry, "StoreTabAnimator");
    ui::RegisterBehaviour<StoreToggle>(registry, "StoreToggle");
    ui::RegisterBehaviour<PurchasableStoreItemComponent>(registry, "PurchasableStoreItemComponent");
    ui::RegisterBehaviour<WatchStoreItemComponent>(registry, "WatchStoreItemComponent");
    ui::RegisterBehaviour<WheelStoreItemComponent>(registry, "WheelStoreItemComponent");
    ui::RegisterBehaviour<HouseAdvert>(registry, "HouseAdvert");
    ui::RegisterBehaviour<LevelupPopupAnimator>(registry, "LevelupPopupAnimator");
    ui::RegisterView<LevelupPopup>(registry, "LevelupPopup");
    ui::RegisterBehaviourWithFrameLoop<RateUsPopupAnimator>(registry, "RateUsPopupAnimator", frameLoop);
    ui::RegisterBehaviour<RateUsStarButton>(registry, "RateUsStarButton");
    ui::RegisterView<RateUsPopup>(registry, "RateUsPopup");
    ui::RegisterView<WheelScreen>(registry, "WheelScreen");
    ui::RegisterBehaviour<WheelScreenAnimator>(registry, "WheelScreenAnimator");
    ui::RegisterBehaviour<WheelSector>(registry, "WheelSector");
    ui::RegisterBehaviour<WheelSectorAnimator>(registry, "WheelSectorAnimator");
    ui::RegisterBehaviour<WheelSword>(registry, "WheelSword");
}

// The animator is built from a template and not by a plain constructor, because its parts come
// from the layout component on the template's root. The factory captures nothing and resolves all
// it needs from the context it is given, so Resources and InGameModel must be resolvable there
// when it runs.
void BindParticlesAnimator(engine::Context& application) {
    application.Bind<ParticlesAnimator>().FromFactory([](engine::Context& context) {
        const char* path = ParticlesAnimatorLayout::RESOURCE_PATH;
        engine::Node* root = context.Resolve<engine::Resources>().Instantiate(path);
        // A template that gave no root and a root without the layout both end as null here, so one
        // check and one message cover the two. It throws because there would be nothing to make
        // the animator from.
        auto* layout = root != nullptr ? root->GetComponent<ParticlesAnimatorLayout>() : nullptr;
        if (layout == nullptr) {
            throw std::logic_error(std::string("The resource \"") + path +
                                   "\" is not a template with a ParticlesAnimatorLayout on its root.");
        }
        auto animator = layout->MakeAnimator();
        // Initialize comes before the return, so whoever resolves the animator gets one that
        // already has its game model.
        animator->Initialize(context.Resolve<match::InGameModel>());
        return animator;
    });
}

void InstallEconomyBindings(engine::Context& application) {
    application.Bind<LocalTime>();
    // Bound under the interface, which is how the store and wheel factories below ask for it;
    // binding only the class would leave their Resolve of IStoreModel without a match here.
    application.Bind<StoreModel>().As<IStoreModel>();
    application.Bind<WheelModel>().As<IWheelModel>();
    application.Bind<StoreService>().FromFactory([](engine::Context& context) {
        auto& profile = context.Resolve<session::IProfileModel>();
        // The user id is passed as a function and read from the profile at each call, so the
        // service follows a profile that is filled or changed after it was made. The lambda holds
        // the profile by reference, so the profile must outlive the service.
        return std::make_shared<StoreService>(context.Resolve<net::NetworkService>(),
                                              context.Resolve<IStoreModel>(),
                                              [&profile] { return profile.UserId(); });
    });
}

// Kept apart from InstallEconomyLobbyBindings, which binds neither WheelService nor HudWheel: a
// lobby that needs the wheel as well as the rest has to call both.
void InstallWheelBindings(engine::Context& lobbyScene) {
    lobbyScene.Bind<WheelService>()
        .FromFactory([](engine::Context& context) {
            auto& profile = context.Resolve<session::IProfileModel>();
            // IWheelModel and IStoreModel come from InstallEconomyBindings, so the lobby's context
            // must be able to reach the application's bindings.
            return std::make_shared<WheelService>(context.Resolve<net::NetworkService>(),
                                                  context.Resolve<IWheelModel>(), context.Resolve<IStoreModel>(),
                                                  [&profile] { return profile.UserId(); });
        })
        .NonLazy();
    // One binding answers for two interfaces, the lobby's view of the wheel and the one named for
    // the store, so a replacement class has to implement both.
    lobbyScene.Bind<HudWheel>().As<lobby::IHudWheel, IStoreWheelScreen>();
}

void InstallEconomyLobbyBindings(engine::Context& lobbyScene) {
    // This binding, the store's HUD and the pending reward checks are exposed under interfaces
    // from the lobby namespace, so lobby code can ask for them without naming an economy class.
    lobbyScene.Bind<NotEnoughCurrencyPopups>().As<lobby::INotEnoughCurrencyPopups>();
    lobbyScene.Bind<HudStore>().As<lobby::IHudStore>();
    lobbyScene.Bind<StoreItemFactory>();
    lobbyScene.Bind<AdsModel>().NonLazy();
    lobbyScene.Bind<AdsService>();
    // The desktop's ad network: the game's own advert.
    lobbyScene.Bind<HouseAdNetwork>().As<platform::IRewardedAdNetwork>();
    lobbyScene.Bind<RewardedAdsManager>().NonLazy();
    // The notifications with gifts and the level-ups reached since the last look, each shown one after the
    // other.
    lobbyScene.Bind<NotificationsModel>().NonLazy();
    lobbyScene.Bind<NotificationsService>().NonLazy();
    lobbyScene.Bind<NotificationsManager>().NonLazy();
    lobbyScene.Bind<LevelupModel>().NonLazy();
    lobbyScene.Bind<LevelupService>().NonLazy();
    lobbyScene.Bind<LevelupManager>().NonLazy();
    lobbyScene.Bind<PendingRewardChecks>().As<lobby::IPendingRewardChecks>();
    // The server's offer (the rate-us pop-up) and the rating.
    lobbyScene.Bind<OffersModel>();
    lobbyScene.Bind<OffersService>();
    lobbyScene.Bind<RateUsService>();
    lobbyScene.Bind<OffersManager>();
}

} // namespace cardroom::economy
