#pragma once

#include "engine/di/Context.h"
#include "engine/input/Key.h"
#include "engine/reactive/Subscription.h"
#include "gameplay/GameplayScreen.h"
#include "match/records/PlayedCardType.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cardroom::shell {
class ISceneLoader;
class LoadingProgressView;
} // namespace cardroom::shell
namespace cardroom::engine {
class ApplicationEvents;
class TimerScheduler;
} // namespace cardroom::engine
namespace cardroom::ui {
class ISoundManager;
}
namespace cardroom::match {
class IGameplayModel;
class InGameModel;
class RoomService;
struct NextUserData;
struct PlayedCardData;
struct RoundEndData;
} // namespace cardroom::match
namespace cardroom::net {
class NetworkService;
struct GameEndBody;
} // namespace cardroom::net
namespace cardroom::session {
class IProfileModel;
}

namespace cardroom::gameplay {

class BitaController;
class DeckViewController;
class GameplayHud;
class HandController;
class ICardPool;
class ICardView;
class IGameplayMessagingModel;
class IPlayerViewController;
class TableController;

// Runs the player's side of a match on the gameplay screen, from its opening to the way back to the lobby:
// makes the seat, deck, discard-pile and hand controllers, turns taps on cards, seats and buttons into
// moves, shows the pass and take buttons, opens the loading, result and replay pop-ups, and handles leaving,
// being sent away by the server and the background. It knows no rules: what may be played comes from the
// server's playable-card list, whose move it is from NextUserData. Main thread only.
class GameplayViewController final : public ui::BaseViewController<GameplayScreen> {
public:
    // Frames between a return from the background and the reconnect greeting, and between the reconnect
    // state and the loading pop-up's close.
    static constexpr int ReconnectDelayFrames = 3;
    // The keys of the take and pass buttons (their captions, "gameplay.key_take" and "gameplay.key_pass",
    // are drawn on the buttons).
    static constexpr engine::Key TAKE_KEY = engine::KeyOf('T');
    static constexpr engine::Key PASS_KEY = engine::Key::Space;

    struct Services {
        match::IGameplayModel& model;
        session::IProfileModel& profile;
        IGameplayMessagingModel& messaging;
        engine::Context& container;
        net::NetworkService& network;
        match::RoomService& rooms;
        ui::IWindowManager& windows;
        shell::ISceneLoader& sceneLoader;
        ICardPool& cardPool;
        ui::ISoundManager& sound;
        match::InGameModel& inGameModel;
        TableController& table;
        engine::TimerScheduler& timers;
        engine::ApplicationEvents& applicationEvents;
        GameplayHud& hud;
        shell::LoadingProgressView& loadingView;
    };

    CARDROOM_INJECT(match::IGameplayModel&, session::IProfileModel&, IGameplayMessagingModel&,
                    engine::Context&, net::NetworkService&, match::RoomService&, ui::IWindowManager&,
                    shell::ISceneLoader&, ICardPool&, ui::ISoundManager&, match::InGameModel&,
                    TableController&, engine::TimerScheduler&, engine::ApplicationEvents&, GameplayHud&,
                    shell::LoadingProgressView&);
    GameplayViewController(match::IGameplayModel& model, session::IProfileModel& profile,
                           IGameplayMessagingModel& messaging, engine::Context& container,
                           net::NetworkService& network, match::RoomService& rooms,
                           ui::IWindowManager& windows, shell::ISceneLoader& sceneLoader, ICardPool& cardPool,
                           ui::ISoundManager& sound, match::InGameModel& inGameModel, TableController& table,
                           engine::TimerScheduler& timers, engine::ApplicationEvents& applicationEvents,
                           GameplayHud& hud, shell::LoadingProgressView& loadingView);
    ~GameplayViewController() override;

    // Opens the gameplay screen, then the loading pop-up over it (the scene's start).
    static void ShowMatch(ui::IWindowManager& windows);

    void ShowView(ui::ViewCallback callback) override;

    // The player's move, written into the model at once and published on the room channel.
    void SendCardPlayMessage(std::optional<std::string> cardCode, std::optional<std::string> target,
                             match::PlayedCardType type);

    // The desktop's keys, from the engine's input: Esc closes the panel, the options or the pop-up on top
    // (not the loading, result and replay pop-ups, which lead the match on) or, with none, opens the leave
    // choice; the take and pass keys press their buttons while those are shown and nothing covers the screen.
    void OnKey(engine::Key key);
    void OnEscapeKey();
    void OnTakeKey();
    void OnPassKey();

    // What tests and tools read: the screen (where its buttons are drawn), the picked card.
    GameplayScreen* Screen() const { return _view; }
    ICardView* SelectedCard() const { return _selectedCard; }
    bool ResultPopupIsShown() const { return _resultPopupIsShown; }
    IPlayerViewController* MainPlayer() const { return _mainPlayer.get(); }
    const std::vector<std::shared_ptr<IPlayerViewController>>& Players() const { return _players; }
    HandController* Hand() const { return _handController.get(); }

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override;

private:
    void OnCardClick(ICardView& card);
    void OnTableCardClick(ICardView& card);
    void OnHandCardClick(ICardView& card);
    void OnPassClick();
    void OnTakeClick();
    void OnPlayerClick(IPlayerViewController& seat);
    void OnExitClick();
    void OnMessagesClick();
    void OnSmileysClick();
    void OnSettingsClick();
    void OnInfoClick();

    void OnCardPoolInitialized();
    void OnUsersInfo();
    void OnConnectedUsers();
    void OnNextUser(const match::NextUserData& data);
    void OnPlayedCardByServer(const match::PlayedCardData& data);
    void OnRoundEnd(const match::RoundEndData& data);
    void OnGameEnd(const net::GameEndBody& body);
    void OnFirstDeal();
    void OnAllowPlay(bool allowPlay);
    void OnForceLeaveUser();
    void OnReconnectState();
    void OnWelcomeWithoutRoom();
    void OnPause(bool paused);

    void OpenLoadingPopup();
    void OpenReplayPopup();
    void ResetSecondaryPlayers();
    void ClearSelection();
    void HidePassAndTake();
    bool IsPlayersAttack() const;
    bool IsScreenOnTop() const;
    void OnScreenResized();
    void LeaveToLobby();

    Services _s;
    std::vector<std::shared_ptr<IPlayerViewController>> _players;
    std::shared_ptr<IPlayerViewController> _mainPlayer;
    std::shared_ptr<DeckViewController> _deckViewController;
    std::shared_ptr<BitaController> _bitaController;
    std::shared_ptr<HandController> _handController;
    bool _resultPopupIsShown = false;
    bool _leaving = false;
    ICardView* _selectedCard = nullptr;
    glm::vec2 _screenSize{0.0f};
    engine::DisposableGroup _viewSubscriptions;
    engine::DisposableGroup _subscriptions;
    engine::DisposableGroup _pending;
};

} // namespace cardroom::gameplay
