#include "economy/EconomyComponents.h"

#include <stdexcept>

#include "economy/ads/AdsModel.h"
#include "economy/ads/AdsService.h"
#include "economy/ads/HouseAdNetwork.h"
#include "economy/ads/HouseAdvert.h"
#include "economy/ads/RewardedAdsManager.h"
#include "economy/notenough/NotEnoughCurrencyPopups.h"
#include "economy/notenough/NotEnoughPopups.h"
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

namespace cardroom::economy {

void RegisterEconomyComponents(engine::ComponentRegistry& registry) {
    ui::RegisterView<NotEnoughGoldsPopup>(registry, "NotEnoughGoldsPopup");
    ui::RegisterView<NotEnoughSilversPopup>(registry, "NotEnoughSilversPopup");
    ui::RegisterView<NotEnoughCrystalsPopup>(registry, "NotEnoughCrystalsPopup");
    ui::RegisterView<StorePanel>(registry, "StorePanel");
    ui::RegisterView<RewardPopup>(registry, "RewardPopup");
    ui::RegisterBehaviour<RewardPopupAnimator>(registry, "RewardPopupAnimator");
    ui::RegisterBehaviour<ChestAnimation>(registry, "ChestAnimation");
    ui::RegisterBehaviour<ParticlesAnimatorLayout>(registry, "ParticlesAnimatorLayout");
    ui::RegisterBehaviour<StorePanelAnimator>(registry, "StorePanelAnimator");
    ui::RegisterBehaviour<StoreTab>(registry, "StoreTab");
    ui::RegisterBehaviour<StoreTabAnimator>(registry, "StoreTabAnimator");
    ui::RegisterBehaviour<StoreToggle>(registry, "StoreToggle");
    ui::RegisterBehaviour<PurchasableStoreItemComponent>(registry, "PurchasableStoreItemComponent");
    ui::RegisterBehaviour<WatchStoreItemComponent>(registry, "WatchStoreItemComponent");
    ui::RegisterBehaviour<WheelStoreItemComponent>(registry, "WheelStoreItemComponent");
    ui::RegisterBehaviour<HouseAdvert>(registry, "HouseAdvert");
}

void BindParticlesAnimator(engine::Context& application) {
    application.Bind<ParticlesAnimator>().FromFactory([](engine::Context& context) {
        const char* path = ParticlesAnimatorLayout::RESOURCE_PATH;
        engine::Node* root = context.Resolve<engine::Resources>().Instantiate(path);
        auto* layout = root != nullptr ? root->GetComponent<ParticlesAnimatorLayout>() : nullptr;
        if (layout == nullptr) {
            throw std::logic_error(std::string("The resource \"") + path +
                                   "\" is not a template with a ParticlesAnimatorLayout on its root.");
        }
        auto animator = layout->MakeAnimator();
        animator->Initialize(context.Resolve<match::InGameModel>());
        return animator;
    });
}

void InstallEconomyBindings(engine::Context& application) {
    application.Bind<LocalTime>();
    application.Bind<StoreModel>().As<IStoreModel>();
    application.Bind<StoreService>().FromFactory([](engine::Context& context) {
        auto& profile = context.Resolve<session::IProfileModel>();
        return std::make_shared<StoreService>(context.Resolve<net::NetworkService>(), context.Resolve<IStoreModel>(),
                                              [&profile] { return profile.UserId(); });
    });
}

void InstallEconomyLobbyBindings(engine::Context& lobbyScene) {
    lobbyScene.Bind<NotEnoughCurrencyPopups>().As<lobby::INotEnoughCurrencyPopups>();
    lobbyScene.Bind<HudStore>().As<lobby::IHudStore>();
    lobbyScene.Bind<StoreItemFactory>();
    lobbyScene.Bind<AdsModel>().NonLazy();
    lobbyScene.Bind<AdsService>();
    // The desktop's ad network: the game's own advert.
    lobbyScene.Bind<HouseAdNetwork>().As<platform::IRewardedAdNetwork>();
    lobbyScene.Bind<RewardedAdsManager>().NonLazy();
}

} // namespace cardroom::economy
