#pragma once

#include "economy/ads/AdsService.h"
#include "economy/offers/OffersService.h"
#include "economy/store/StoreService.h"
#include "economy/wheel/WheelService.h"
#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "match/RoomService.h"
#include "session/SessionService.h"
#include "shell/SceneInitializer.h"
#include "ui/IWindowManager.h"

namespace cardroom::app {

// The lobby scene: loads its assets, fetches what the lobby shows (store items, video availability, wheel
// data, rooms; each step moves the bar), then hides the loading view, refreshes the profile and shows the
// HUD and the lobby screen, and once the screen is up asks for the server's offer. A fetch that fails is logged and the lobby opens with what it has: without the
// room catalogue it offers no table until the next visit, without the store's answer the store keeps the items
// it had.
class LobbyInitializer final : public shell::SceneInitializer {
public:
    CARDROOM_INJECT(const shell::SceneAssetServices&, match::RoomService&, session::SessionService&,
                    ui::IWindowManager&, economy::StoreService&, economy::AdsService&, economy::WheelService&,
                    engine::Context&);
    LobbyInitializer(const shell::SceneAssetServices& services, match::RoomService& roomService,
                     session::SessionService& sessionService, ui::IWindowManager& windowManager,
                     economy::StoreService& storeService, economy::AdsService& adsService,
                     economy::WheelService& wheelService, engine::Context& sceneContext);

protected:
    void OnInitialize() override;
    void OnSceneAssetsLoaded() override;
    void OnDispose() override;

private:
    void OnGotStoreItems();
    void OnRoomsDone();
    void ShowLobby();

    match::RoomService& _roomService;
    session::SessionService& _sessionService;
    ui::IWindowManager& _windowManager;
    economy::StoreService& _storeService;
    economy::AdsService& _adsService;
    economy::WheelService& _wheelService;
    // The offer service is made on first use, when the lobby screen has opened.
    engine::Context& _sceneContext;
    engine::DisposableGroup _subscriptions;
    bool _storeDone = false;
    bool _roomsDone = false;
};

} // namespace cardroom::app
