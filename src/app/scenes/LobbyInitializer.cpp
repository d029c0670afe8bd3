/*
 * Brings up the lobby as a chain of callbacks: assets, store items, rooms, the hiding of the
 * loading view, then the windows. The success and failure handlers of a fetch lead to the same
 * step, so a failed fetch still moves the chain on. The two done flags let each step run once, and
 * the subscriptions last until the lobby is shown or the scene is disposed.
 */
#include "app/scenes/LobbyInitializer.h"

#include "lobby/LocalizationController.h"
#include "lobby/hud/HudController.h"
#include "lobby/screen/LobbyController.h"
#include "log/Lumbermill.h"
#include "match/RoomService.h"
#include "session/SessionService.h"
#include "shell/LoadingProgressView.h"
#include "ui/IWindowManager.h"

namespace cardroom::app {

namespace {

// Only a LocalizationError gives the fallback; other exceptions pass through to the caller.
std::string Localized(const std::string& key, const std::string& fallback) {
    try {
        return lobby::LocalizationController::GetLocalizedTextByKey(key);
    } catch (const lobby::LocalizationError&) {
        return fallback;
    }
}

} // namespace

LobbyInitializer::LobbyInitializer(const shell::SceneAssetServices& services, match::RoomService& roomService,
                                   session::SessionService& sessionService, ui::IWindowManager& windowManager,
                                   economy::StoreService& storeService, economy::AdsService& adsService,
                                   economy::WheelService& wheelService, engine::Context& sceneContext)
    : shell::SceneInitializer(shell::SceneType::Lobby, 0.2f, services), _roomService(roomService),
      _sessionService(sessionService), _windowManager(windowManager), _storeService(storeService),
      _adsService(adsService), _wheelService(wheelService), _sceneContext(sceneContext) {
}

void LobbyInitializer::OnInitialize() {
    // The listeners go in before the assets are requested, because the loaded assets trigger the
    // first fetch and its answer must find them.
    _subscriptions += _storeService.OnGotStoreItems([this] { OnGotStoreItems(); });
    _subscriptions += _storeService.OnFailedToGetStoreItems([this] {
        log::Lumbermill::LogError("The store's items could not be fetched; the lobby opens with the items it had");
        OnGotStoreItems();
    });
    _subscriptions += _roomService.OnGotRooms([this] { OnRoomsDone(); });
    _subscriptions += _roomService.OnFailedToGetRooms([this] {
        log::Lumbermill::LogError("The room catalogue could not be fetched; the lobby opens without tables");
        OnRoomsDone();
    });
    LoadSceneAssets();
}

void LobbyInitializer::OnSceneAssetsLoaded() {
    shell::SceneInitializer::OnSceneAssetsLoaded();
    // The store's items come first.
    _storeService.GetStoreItems();
}

void LobbyInitializer::OnGotStoreItems() {
    // A repeated answer would move the bar again and request the wheel data and rooms twice.
    if (_storeDone) {
        return;
    }
    _storeDone = true;
    // The step adds to whatever the bar shows: from 0.5, the store gives 0.6 and the rooms 0.7 if
    // nothing else moves it.
    _loadingProgress.SetProgress(_loadingProgress.Progress() + 0.1f,
                                 Localized("loading.store", "Initializing Store"));
    // The video's availability fills the store's watch item; the lobby does not wait for it.
    _adsService.CheckForVideoAdAvailability();
    // The wheel's answer is not awaited here; only the rooms' success or failure continues the
    // chain.
    _wheelService.GetWheelData();
    _roomService.GetRooms();
}

void LobbyInitializer::OnRoomsDone() {
    // Without this guard a second answer would request the hide again and could open the lobby's
    // windows twice.
    if (_roomsDone) {
        return;
    }
    _roomsDone = true;
    _loadingProgress.SetProgress(_loadingProgress.Progress() + 0.1f,
                                 Localized("loading.rooms", "Getting Rooms"));
    // The bar and its logo may still be playing when this scene has already ended.
    _loadingProgress.Hide(WhileSceneLives([this] { ShowLobby(); }));
}

void LobbyInitializer::ShowLobby() {
    _sessionService.UpdateUser();
    _windowManager.Open<lobby::HudController>();
    _windowManager.Open<lobby::LobbyController>(WhileSceneLives([this] {
        // A context that cannot supply the offer service skips the check, and the lobby stays open
        // without it.
        if (auto* offers = _sceneContext.TryResolve<economy::OffersService>()) {
            offers->CheckForOffers();
        }
    }));
    // Later store or room answers no longer reach this chain.
    _subscriptions.Dispose();
}

void LobbyInitializer::OnDispose() {
    // Needed when the scene ends before ShowLobby has dropped the handlers, which capture this.
    _subscriptions.Dispose();
}

} // namespace cardroom::app
