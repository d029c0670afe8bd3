#include "economy/EconomyComponents.h"

#include "economy/notenough/NotEnoughCurrencyPopups.h"
#include "economy/notenough/NotEnoughPopups.h"
#include "economy/store/HudStore.h"
#include "economy/store/StoreModel.h"
#include "economy/store/StorePanel.h"
#include "economy/store/StoreService.h"
#include "engine/di/Context.h"
#include "engine/templates/ComponentRegistry.h"
#include "session/IProfileModel.h"

namespace cardroom::economy {

void RegisterEconomyComponents(engine::ComponentRegistry& registry) {
    ui::RegisterView<NotEnoughGoldsPopup>(registry, "NotEnoughGoldsPopup");
    ui::RegisterView<NotEnoughSilversPopup>(registry, "NotEnoughSilversPopup");
    ui::RegisterView<NotEnoughCrystalsPopup>(registry, "NotEnoughCrystalsPopup");
    ui::RegisterView<StorePanel>(registry, "StorePanel");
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
