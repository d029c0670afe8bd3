#pragma once

// The headless match driver: one player's side of matches against the local server, played the way the
// client's lobby and gameplay screen play them, with the server's messages checked against the gameplay
// model after every one.
//
// The client is the whole application on the headless backend (AppMatchClient): its loading scene signs in
// and opens the realtime channel, the driver asks for rooms as the lobby does and enters and leaves the
// gameplay scene as the lobby and the gameplay controller do, and reads the gameplay scene's model.

#include "autoplay/MatchChecks.h"
#include "autoplay/MovePolicy.h"
#include "engine/json/Json.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/Lifetime.h"
#include "match/records/PlayedCardType.h"
#include "match/records/TurnDataCard.h"
#include "net/bodies/GameEndBody.h"
#include "support/match/MatchClient.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cardroom::net {
struct PlayBody;
}

namespace cardroom::tests {

struct MatchDriverOptions {
    std::string roomType = "small";
    // The driver's choices between the moves the rules allow (which card, defend or take, add or pass).
    std::uint64_t seed = 1;
    // Below this much gold the lobby tops the profile up with the debug gold before asking for a table.
    std::int32_t goldReserve = 0;
};

// One move the player made, and what the client showed of it.
struct OwnMove {
    match::PlayedCardType type = match::PlayedCardType::Attack;
    std::string card;
    std::string target;
    // Before the server answered, the table and the hand showed the move.
    bool shownAtOnce = false;
    // The server's PlayedCard for it reached the model.
    bool confirmed = false;
    // Notifications of the hand from the move until the server's confirmation had been applied.
    int handNotificationsUntilConfirmed = -1;
    // From the player's tap to the gameplay controller's making of the move (the tap is read with the next
    // frame's input).
    double tapMilliseconds = 0;
    // From the making (and publication) of the move to the server's PlayedCard applied to the model.
    double confirmMilliseconds = 0;
    // From the publication to the arrival of that PlayedCard on the transport thread (the wire and the
    // server, without the client's frames).
    double wireMilliseconds = 0;
    // The table the server confirmed (its turnData), and the model's table right after.
    std::vector<match::TurnDataCard> serverTable;
    std::vector<match::TurnDataCard> modelTableAfterConfirm;
};

// One game from the room request back to the lobby.
struct GameRecord {
    std::string roomId;
    int playedCards = 0;
    std::vector<OwnMove> ownMoves;
    std::optional<net::GameEndBody> gameEnd;
    bool sawGameEndedRoundEnd = false;
    // The match was resumed from the server's whole table (a reconnect) at least once.
    bool resumed = false;
    std::int32_t goldBefore = 0;
    std::int32_t goldAfter = 0;
    double seconds = 0;
};

class MatchDriver {
public:
    enum class Phase {
        Offline, // not signed in, or the realtime channel has not welcomed the player yet
        Lobby,   // no gameplay scene
        InMatch, // the gameplay scene is open (waiting for the deal, playing, or the match is over)
        Leaving, // the leave message is sent; ForceLeaveUser takes the player back to the lobby
    };

    MatchDriver(IMatchClient& client, MatchDriverOptions options = {});
    ~MatchDriver();
    MatchDriver(const MatchDriver&) = delete;
    MatchDriver& operator=(const MatchDriver&) = delete;

    // Signs in, opens the realtime channel and waits for the welcome answer: the lobby when the player is
    // in no room, the gameplay scene (resuming the match) when the answer names one.
    bool Start(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // The lobby's room request (FindRoomBody); the gameplay scene opens when the server allows it. False
    // when refused or not answered.
    bool FindRoom(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Plays until this player's GameEndData and the round end with gameEnded have both come.
    bool PlayUntilMatchOver(std::chrono::milliseconds timeout);
    // The replay pop-up's yes: the same table deals again, and the driver plays on in the same scene until
    // the new game's first move.
    bool Replay(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The replay pop-up's leave: the leave message, ForceLeaveUser, the lobby, and the profile refresh.
    bool LeaveToLobby(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // FindRoom, PlayUntilMatchOver and LeaveToLobby; the record is that of CurrentGame().
    bool PlayGame(std::chrono::milliseconds bound);

    // The application goes to the background and returns, as the gameplay controller handles it.
    void GoToBackground();
    void ReturnFromBackground();

    // Runs the client's main loop until `condition` holds or the time is up.
    bool RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
    void RunFor(std::chrono::milliseconds duration);

    // Called after each PlayedCard has been checked, with the server's message (tests use it to act at an
    // exact point of a match).
    using PlayedCardHook = std::function<void(const engine::json::Value& raw)>;
    void OnPlayedCard(PlayedCardHook hook) { _playedCardHook = std::move(hook); }

    Phase CurrentPhase() const { return _phase; }
    bool InBackground() const { return _inBackground; }
    bool IsMatchOver() const;
    // The model of the open gameplay scene (null in the lobby).
    match::IGameplayModel* Model();
    const std::string& UserId() const { return _userId; }
    // Gold as the lobby counts it: the profile's, less the stake when a table is allowed, refreshed from the
    // server in the lobby.
    std::int32_t Gold() const { return _gold; }
    // The lobby has refreshed the profile from the server since it was last entered.
    bool ProfileIsFresh() const { return _profileFresh; }
    const GameRecord& CurrentGame() const { return _game; }
    const std::vector<GameRecord>& FinishedGames() const { return _finished; }
    // Hands over the records of the finished games and forgets them (long runs keep no history).
    std::vector<GameRecord> TakeFinishedGames() { return std::exchange(_finished, {}); }

    // Every difference between the model and what the server sent, every refused move, every exception
    // that escaped into the frame loop. Empty when all went well.
    const std::vector<std::string>& Violations() const { return _violations; }
    // Server PlayedCard messages after which the model was compared, over all games.
    int PlayedCardsChecked() const { return _playedCardsChecked; }
    int HandsChecked() const { return _handsChecked; }
    // ReconnectGameState messages after which the model was compared to the whole table.
    int ReconnectStatesChecked() const { return _reconnectStatesChecked; }
    int ReconnectsRaised() const { return _reconnectsRaised; }
    // Moves whose taps a new turn of the player overtook (an attacker added a card meanwhile), chosen again.
    int MovesRechosen() const { return _movesRechosen; }
    // Welcome answers, and those that named a room.
    int Welcomes() const { return _welcomes; }
    int WelcomesWithRoom() const { return _welcomesWithRoom; }
    // Move to confirmation, in milliseconds, for every confirmed own move of every game.
    const std::vector<double>& ConfirmLatencies() const { return _confirmLatencies; }
    // Move to the confirmation's arrival on the transport thread, in milliseconds.
    const std::vector<double>& WireLatencies() const { return _wireLatencies; }
    // Tap to the making of the move, in milliseconds.
    const std::vector<double>& TapLatencies() const { return _tapLatencies; }

private:
    struct PendingMove;

    void OnRawEvent(int eventId, const std::string& rawData, std::chrono::steady_clock::time_point arrivedAt,
                    bool deferred = false);
    void CheckPlayedCard(const std::string& rawData, std::chrono::steady_clock::time_point arrivedAt);
    void CheckGetCards(const std::string& rawData);
    void CheckReconnectState(const std::string& rawData);
    void CheckGameEnd(const std::string& rawData);

    void OnWelcome(bool namesRoom);
    void OnAllowPlay(bool allowed, std::int32_t message);
    void OnForceLeaveUser();

    void OpenScene();
    void AttachScene(std::unique_ptr<IGameplayScene> scene);
    void CloseScene();
    void OnNextUser();
    void OnValidCardsAnswer();
    void ChooseAndSendMove();
    // Makes the move by tapping the screen: the hand card (and, where the card has a choice, the table target
    // or the swap slot a few frames later), or the take or pass button.
    void SendCardPlayMessage(std::optional<std::string> card, std::optional<std::string> target,
                             match::PlayedCardType type);
    bool NeedsSecondTap(match::PlayedCardType type, const std::string& card);
    // The move being tapped has not reached the model yet (the controller has not sent it).
    bool IsPendingMoveUnmade();
    // Forgets a move that a new turn overtook before its taps made it.
    void DropPendingMove();
    static constexpr int RetapFrames = 8;
    static constexpr int SecondTapGiveUpFrames = 120;
    static constexpr int DecisionFrames = 2;
    void OnOwnMoveApplied(const net::PlayBody& body);
    void OnRoundEnd();
    void OnGameEnd();
    void RefreshGold(std::function<void()> then);

    void Violation(std::string text);
    std::vector<std::string> Hand();
    std::vector<match::TurnDataCard> Table();

    IMatchClient& _client;
    MatchDriverOptions _options;
    autoplay::MovePolicy _policy;
    std::string _userId;
    std::int32_t _gold = 0;
    Phase _phase = Phase::Offline;
    bool _inBackground = false;
    bool _awaitingAllowPlay = false;
    // Between a (re)authenticated socket and its welcome answer the server may hold no match for the player
    // any more: answers about the old table are not acted on.
    bool _awaitingWelcome = false;
    std::optional<bool> _allowed;
    bool _profileFresh = false;
    int _profileRefreshes = 0; // profile answers still awaited

    // Null while the gameplay scene loads; raw messages of that time only update the server's side.
    std::unique_ptr<IGameplayScene> _scene;
    // When the scene was attached; events that came off the wire before it are checked after the game service
    // took them from their streams.
    std::chrono::steady_clock::time_point _sceneAttachedAt;
    std::map<int, std::chrono::steady_clock::time_point> _lastArrival;
    // Events that came while the scene of the match was still loading (the frame loop runs a message as soon
    // as it is in, between frames): checked once the scene's game service has taken them.
    struct EarlyEvent {
        int eventId;
        std::string rawData;
        std::chrono::steady_clock::time_point arrivedAt;
    };
    std::vector<EarlyEvent> _beforeScene;
    // Counts scene requests, so that a scene that becomes ready after it was left is dropped.
    int _sceneRequest = 0;
    engine::DisposableGroup _sceneSubscriptions;
    engine::DisposableGroup _subscriptions;
    engine::Subscription _returnDelay;
    engine::Subscription _secondTap;
    engine::Subscription _decision;
    engine::Subscription _lobbyWait;

    // The server's side, from the raw messages: the hand of the last GetCards (or reconnect state) and the
    // own cards laid since; the table of the last PlayedCard.
    autoplay::ServerHand _serverHand;
    std::vector<match::TurnDataCard> _serverTable;

    // The turn of the player on which the last move was made.
    match::NextUserDataPtr _actedOn;
    std::unique_ptr<PendingMove> _pending;
    int _handNotifications = 0;

    GameRecord _game;
    std::vector<GameRecord> _finished;
    std::chrono::steady_clock::time_point _gameStart;
    bool _matchOver = false;

    std::vector<std::string> _violations;
    int _playedCardsChecked = 0;
    int _handsChecked = 0;
    int _reconnectStatesChecked = 0;
    int _reconnectsRaised = 0;
    int _movesRechosen = 0;
    int _welcomes = 0;
    int _welcomesWithRoom = 0;
    std::vector<double> _confirmLatencies;
    std::vector<double> _wireLatencies;
    std::vector<double> _tapLatencies;
    PlayedCardHook _playedCardHook;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::tests
