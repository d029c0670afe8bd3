#pragma once

#include "lobby/screen/INotEnoughCurrencyPopups.h"
#include "lobby/screen/IPendingRewardChecks.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "net/bodies/AllowPlayBody.h"
#include "reporting/IAnalyticsEventLogger.h"
#include "session/IProfileModel.h"
#include "shell/ISceneLoader.h"
#include "ui/ISoundManager.h"
#include <string>

#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "engine/tween/Tween.h"
#include "lobby/screen/ILobbyModel.h"
#include "lobby/screen/LobbyScreen.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

namespace cardroom::lobby {

class INotEnoughCurrencyPopups;
class ISoundManager;

// The lobby screen's controller: fills the size tiles from the room catalogue, moves the strip between the
// two panels as the lobby model says, asks the server for a room ("userChannel.findRoom") when a size or the
// bonus game is chosen, and on the server's answer either counts the stake down on the HUD's counter and
// loads the gameplay scene, or sends the player to the not-enough pop-up.
class LobbyController final : public ui::BaseViewController<LobbyScreen> {
public:
    static constexpr float STAKE_COUNT_DURATION = 0.2f;

    CARDROOM_INJECT(ILobbyModel&, ui::IWindowManager&, session::IProfileModel&, net::NetworkService&,
                    shell::ISceneLoader&, ui::ISoundManager&, match::RoomService&,
                    reporting::IAnalyticsEventLogger&, INotEnoughCurrencyPopups&, IPendingRewardChecks&);
    LobbyController(ILobbyModel& lobbyModel, ui::IWindowManager& windowManager,
                    session::IProfileModel& profileModel, net::NetworkService& networkService,
                    shell::ISceneLoader& sceneLoader, ui::ISoundManager& soundManager,
                    match::RoomService& roomService, reporting::IAnalyticsEventLogger& analytics,
                    INotEnoughCurrencyPopups& notEnough, IPendingRewardChecks& pendingRewards);

    void ShowView(ui::ViewCallback callback) override;

    // The room a press is waiting on ("" when none).
    const std::string& RequestedRoomType() const { return _requestedRoomType; }
    bool IsCountingStake() const { return _stakeCount.IsActive() && !_stakeCount.IsComplete(); }

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override;

private:
    void FillGameSizeButtons();
    void OnGameTypeClick();
    void OnGameTypeClickAnimationFinished(GameTypeButton& button);
    void OnGameSizeClick(GameSizeButton& button);
    void OnSettingsClick();
    void OnStateChanged(LobbyState state);
    void OnAllowPlay(const net::AllowPlayBody& body);
    void FindRoom(const std::string& roomType);
    void LoadGameplay();

    ILobbyModel& _lobbyModel;
    ui::IWindowManager& _windowManager;
    session::IProfileModel& _profileModel;
    net::NetworkService& _networkService;
    shell::ISceneLoader& _sceneLoader;
    ui::ISoundManager& _soundManager;
    match::RoomService& _roomService;
    reporting::IAnalyticsEventLogger& _analytics;
    INotEnoughCurrencyPopups& _notEnough;
    IPendingRewardChecks& _pendingRewards;

    LobbyState _state = LobbyState::GameType;
    GameTypeButton* _selectedGameTypeButton = nullptr;
    std::string _requestedRoomType;
    engine::Tween _stakeCount;
    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::lobby
