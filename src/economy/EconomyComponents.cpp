#include "economy/EconomyComponents.h"

#include <stdexcept>

#include "economy/notenough/NotEnoughCurrencyPopups.h"
#include "economy/notenough/NotEnoughPopups.h"
#include "economy/rewards/ChestAnimation.h"
#include "economy/rewards/ParticlesAnimatorLayout.h"
#include "economy/rewards/RewardPopup.h"
#include "economy/store/HudStore.h"
#include "economy/store/StoreModel.h"
#include "economy/store/StorePanel.h"
#include "economy/store/StoreService.h"
#include "engine/assets/Resources.h"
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
}

} // namespace cardroom::economy
