#include "support/match/MatchDriver.h"

#include "autoplay/MatchChecks.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/FindRoomBody.h"
#include "net/bodies/PlayBody.h"
#include "net/bodies/ValidCardsBody.h"
#include "net/bodies/ValidCardsReceiveBody.h"
#include "net/bodies/WelcomeUserCallbackBody.h"

#include <algorithm>
#include <exception>
#include <sstream>

namespace cardroom::tests {

namespace {

using autoplay::CardsText;
using autoplay::CodesOf;
using autoplay::LaysCard;
using autoplay::TableOf;
using autoplay::TableText;
using engine::json::Value;
using match::PlayedCardType;
using match::TurnDataCard;
using Events = net::WebsocketHandlingEvents;
using Clock = std::chrono::steady_clock;

// Whether a hand holds a card of a rank on the table (a code is its rank and then one suit letter).
bool HoldsRankOn(const std::vector<std::string>& hand, const std::vector<TurnDataCard>& table) {
    const auto rank = [](const std::string& code) {
        return code.substr(0, code.empty() ? 0 : code.size() - 1);
    };
    for (const auto& card : hand) {
        for (const auto& pair : table) {
            if (rank(card) == rank(pair.card) ||
                (!pair.defendedBy.empty() && rank(card) == rank(pair.defendedBy))) {
                return true;
            }
        }
    }
    return false;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

struct MatchDriver::PendingMove {
    OwnMove move;
    Clock::time_point sentAt; // the first tap
    // When the gameplay controller made the move (and published it), as it set it in the model.
    std::optional<Clock::time_point> madeAt;
    int handNotificationsAtSend = 0;
    match::PlayedCardDataPtr playedByServerAtSend;
    // The model's last own move when the taps began: another one there means the controller made this one.
    match::PlayBodyPtr playedByClientAtSend;
    std::vector<TurnDataCard> tableAtSend;
    bool roundEndedAtSend = false;
    // The gameplay controller wrote the move into the model.
    bool applied = false;
};

MatchDriver::MatchDriver(IMatchClient& client, MatchDriverOptions options)
    : _client(client), _options(std::move(options)), _policy(_options.seed) {
    _client.Loop().SetExceptionHandler([this](std::string_view phase, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Violation("exception in " + std::string(phase) + ": " + e.what());
        } catch (...) {
            Violation("exception in " + std::string(phase));
        }
    });
}

MatchDriver::~MatchDriver() {
    _lifetime.End();
    _lobbyWait.Dispose();
    _secondTap.Dispose();
    _decision.Dispose();
    _returnDelay.Dispose();
    _sceneSubscriptions.Dispose();
    _subscriptions.Dispose();
    _scene.reset();
    _client.Loop().SetExceptionHandler(nullptr);
}

bool MatchDriver::Start(std::chrono::milliseconds timeout) {
    auto& network = _client.Network();
    const engine::LifetimeWatch alive = _lifetime.Watch();
    // The server's side, as it came off the wire: raised on the transport thread after the event's stream was
    // set, so on the main thread it runs right after the game service applied that event.
    _subscriptions += network.OnReceivedWebSocketEvent(
        [this, alive](int eventId, const std::string&, const std::string& rawData) {
            const auto arrivedAt = Clock::now();
            engine::MainThreadDispatcher::Main().Post([this, alive, eventId, rawData, arrivedAt] {
                if (alive) {
                    OnRawEvent(eventId, rawData, arrivedAt);
                }
            });
        });
    _subscriptions += network.ObserveEvent<net::WelcomeUserCallbackBody>(Events::WelcomeUserCallback)
                          .Subscribe([this](const auto& body) { OnWelcome(body->data.has_value()); });
    _subscriptions +=
        network.ObserveEvent<net::AllowPlayBody>(Events::AllowPlay).Subscribe([this](const auto& body) {
            OnAllowPlay(body->allowPlay, body->message);
        });
    _subscriptions += network.ObserveEvent<net::BaseWebsocketReceiveBody>(Events::ForceLeaveUser)
                          .Subscribe([this](const auto&) { OnForceLeaveUser(); });
    _subscriptions += _client.Rooms().OnReconnect([this] { ++_reconnectsRaised; });
    _subscriptions += network.OnSocketAuthenticated([this] { _awaitingWelcome = true; });

    // The answer may come after a time-out: it then finds the driver gone, never this frame's locals.
    auto answered = std::make_shared<bool>(false);
    auto signedIn = std::make_shared<bool>(false);
    _client.SignIn(
        [this, alive, answered, signedIn](const std::optional<net::AuthenticateResponseBody>& answer) {
            *answered = true;
            if (answer && alive) {
                *signedIn = true;
                _userId = answer->userId;
                _gold = answer->playerCurrency ? answer->playerCurrency->gold : 0;
            }
        });
    if (!RunUntil([&] { return *answered; }, timeout) || !*signedIn) {
        Violation("the sign-in failed");
        return false;
    }
    bool gotRooms = false;
    auto rooms = _client.Rooms().OnGotRooms([&] { gotRooms = true; });
    _client.Rooms().GetRooms();
    _client.ConnectRealtime();
    if (!RunUntil([&] { return gotRooms && _phase != Phase::Offline; }, timeout)) {
        Violation("no room catalogue or no welcome answer after the sign-in");
        return false;
    }
    return true;
}

bool MatchDriver::FindRoom(std::chrono::milliseconds timeout) {
    if (_phase != Phase::Lobby) {
        Violation("a room request outside the lobby");
        return false;
    }
    if (_gold < _options.goldReserve) {
        auto done = std::make_shared<bool>(false);
        _client.AddDebugGold([done](bool) { *done = true; });
        RunUntil([&] { return *done; }, timeout);
        _profileFresh = false;
        RefreshGold([this] { _profileFresh = true; });
        RunUntil([&] { return _profileFresh; }, timeout);
    }
    // A profile answer still on its way (HTTPS, another connection than the socket's) may come after the
    // table's AllowPlay and already hold the stake taken: the lobby counts from the answer first.
    RunUntil([&] { return _profileRefreshes == 0; }, timeout);
    _game = GameRecord{};
    _game.goldBefore = _gold;
    _gameStart = Clock::now();
    _allowed.reset();
    _awaitingAllowPlay = true;
    _client.Network().SendMessageUserChannel(net::FindRoomBody(_userId, _options.roomType));
    if (!RunUntil([&] { return _allowed.has_value(); }, timeout)) {
        _awaitingAllowPlay = false;
        Violation("no AllowPlay answer to the room request");
        return false;
    }
    return *_allowed;
}

bool MatchDriver::PlayUntilMatchOver(std::chrono::milliseconds timeout) {
    return RunUntil([&] { return IsMatchOver() || _phase != Phase::InMatch; }, timeout) && IsMatchOver();
}

bool MatchDriver::LeaveToLobby(std::chrono::milliseconds timeout) {
    if (_phase != Phase::InMatch) {
        return _phase == Phase::Lobby;
    }
    _profileFresh = false;
    // The replay offer comes once the result pop-up has shown; its "no" leaves the table.
    // A player out before the others waits for the match to end: "stay" on the leave choice.
    if (!RunUntil(
            [&] {
                if (_client.IsPopupShown("StayorLeavePopup")) {
                    _client.TapPopupButton("StayorLeavePopup", "Stay");
                    return false;
                }
                return _phase != Phase::InMatch || _client.TapPopupButton("ReplayPopup", "No");
            },
            timeout)) {
        Violation("no replay offer to leave from");
        return false;
    }
    if (_phase == Phase::InMatch) {
        _phase = Phase::Leaving;
    }
    return RunUntil([&] { return _phase == Phase::Lobby && _profileFresh; }, timeout);
}

bool MatchDriver::Replay(std::chrono::milliseconds timeout) {
    if (_phase != Phase::InMatch || !IsMatchOver()) {
        Violation("a replay asked for outside a finished match");
        return false;
    }
    if (!RunUntil([&] { return _client.TapPopupButton("ReplayPopup", "Yes"); }, timeout)) {
        Violation("no replay offer to accept");
        return false;
    }
    // The same table deals again: a new game in the same scene.
    _finished.push_back(_game);
    _game = GameRecord{};
    _game.goldBefore = _gold;
    _gameStart = Clock::now();
    _matchOver = false;
    _serverHand.Forget();
    _serverTable.clear();
    _actedOn = nullptr;
    // Dealt once the new game's players are in the model.
    return RunUntil(
        [&] {
            auto* model = Model();
            return model && !model->IsGameEnded() && _game.playedCards > 0;
        },
        timeout);
}

bool MatchDriver::PlayGame(std::chrono::milliseconds bound) {
    const auto start = Clock::now();
    const auto left = [&] {
        return std::max(std::chrono::milliseconds(1),
                        bound - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
    };
    const int index = static_cast<int>(_finished.size()) + 1;
    if (!FindRoom(left())) {
        Violation("game " + std::to_string(index) + ": the room request was not allowed");
        return false;
    }
    if (!PlayUntilMatchOver(left())) {
        std::ostringstream state;
        if (auto* model = Model(); model && model->NextUserData().Value()) {
            state << " (next user " << model->NextUserData().Value()->nextUser << ", " << _game.playedCards
                  << " moves)";
        }
        Violation("game " + std::to_string(index) + " did not end within " + std::to_string(bound.count()) +
                  " ms" + state.str());
        return false;
    }
    if (!LeaveToLobby(left())) {
        Violation("game " + std::to_string(index) + ": no way back to the lobby");
        return false;
    }
    return true;
}

void MatchDriver::GoToBackground() {
    _inBackground = true;
    // The gameplay controller's pause leaves the room channels and empties every stream.
    _client.NotifyPause(true);
    if (_phase != Phase::InMatch) {
        return;
    }
    _secondTap.Dispose();
    _decision.Dispose();
    if (_pending) {
        _game.ownMoves.push_back(_pending->move);
        _pending.reset();
    }
}

void MatchDriver::ReturnFromBackground() {
    _inBackground = false;
    // Three frames later the gameplay controller subscribes the room again as a reconnect.
    _client.NotifyPause(false);
}

bool MatchDriver::RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    return _client.Loop().RunUntil(condition, engine::Seconds(timeout));
}

void MatchDriver::RunFor(std::chrono::milliseconds duration) {
    _client.Loop().RunFor(engine::Seconds(duration));
}

bool MatchDriver::IsMatchOver() const {
    return _matchOver && _game.gameEnd.has_value();
}

match::IGameplayModel* MatchDriver::Model() {
    return _scene ? &_scene->Model() : nullptr;
}

void MatchDriver::OnRawEvent(int eventId, const std::string& rawData, Clock::time_point arrivedAt,
                             bool deferred) {
    if (!deferred) {
        _lastArrival[eventId] = arrivedAt;
        if (!_scene && _phase == Phase::InMatch) {
            _beforeScene.push_back({eventId, rawData, arrivedAt});
        }
    }
    if (_scene && arrivedAt < _sceneAttachedAt) {
        if (!deferred) {
            // It came before this scene's game service listened: the service takes it as its stream's last
            // body, in a task posted when it subscribed, so the check runs after that task.
            engine::MainThreadDispatcher::Main().Post(
                _lifetime.Guard([this, eventId, rawData, arrivedAt] { OnRawEvent(eventId, rawData, arrivedAt, true); }));
            return;
        }
        if (_lastArrival[eventId] != arrivedAt) {
            // A later event of the same code replaced it on its stream before the service read it.
            return;
        }
    }
    switch (static_cast<Events>(eventId)) {
    case Events::PlayedCard:
        CheckPlayedCard(rawData, arrivedAt);
        break;
    case Events::GetCards:
        CheckGetCards(rawData);
        break;
    case Events::ReconnectGameState:
        CheckReconnectState(rawData);
        break;
    case Events::GameEndData:
        CheckGameEnd(rawData);
        break;
    default:
        break;
    }
}

void MatchDriver::CheckPlayedCard(const std::string& rawData, Clock::time_point arrivedAt) {
    auto* model = Model();
    if (!model || _inBackground) {
        return;
    }
    const auto read = autoplay::ReadServerMove(rawData);
    if (!read) {
        Violation("a PlayedCard that is not a JSON object: " + rawData);
        return;
    }
    const autoplay::ServerMove& server = *read;
    const std::string& mover = server.mover;
    const auto& serverTable = server.table;
    ++_game.playedCards;
    ++_playedCardsChecked;
    const std::string where = server.Where();
    for (auto& fault : autoplay::CheckModelAfterMove(*model, server, _serverHand, true)) {
        Violation(std::move(fault));
    }
    if (_serverHand.Known()) {
        ++_handsChecked;
    }
    if (mover == _userId) {
        const auto type = server.type;
        if (!_pending) {
            // The server plays the seat itself when the player's time ran out, as after a long absence, and
            // passes for him when he was asked to add a card and holds none he could add.
            const bool passedForNothingToAdd =
                type == PlayedCardType::Pass && !HoldsRankOn(Hand(), serverTable);
            if (!_game.resumed && !passedForNothingToAdd) {
                Violation(where + ": a move of the player that the player did not send");
            }
        } else {
            auto& move = _pending->move;
            if (move.type != type || (LaysCard(type) && move.card != server.card)) {
                Violation(where + ": the server confirmed " + server.played + " for the sent " +
                          match::PlayedCardTypeName(move.type) + " " + move.card);
            }
            move.confirmed = true;
            const auto madeAt = _pending->madeAt.value_or(_pending->sentAt);
            move.tapMilliseconds = std::chrono::duration<double, std::milli>(madeAt - _pending->sentAt).count();
            move.confirmMilliseconds = MillisecondsSince(madeAt);
            move.wireMilliseconds = std::chrono::duration<double, std::milli>(arrivedAt - madeAt).count();
            move.handNotificationsUntilConfirmed = _handNotifications - _pending->handNotificationsAtSend;
            move.serverTable = serverTable;
            move.modelTableAfterConfirm = Table();
            const int expected = LaysCard(move.type) ? 1 : 0;
            if (move.handNotificationsUntilConfirmed != expected) {
                Violation(where + ": the hand changed " +
                          std::to_string(move.handNotificationsUntilConfirmed) +
                          " times for the move, expected " + std::to_string(expected));
            }
            _confirmLatencies.push_back(move.confirmMilliseconds);
            _tapLatencies.push_back(move.tapMilliseconds);
            _wireLatencies.push_back(move.wireMilliseconds);
            _game.ownMoves.push_back(move);
            _pending.reset();
        }
    }
    _serverTable = serverTable;
    if (server.gameEnded) {
        _game.sawGameEndedRoundEnd = true;
    }
    if (_playedCardHook) {
        _playedCardHook(Value::parse(rawData, nullptr, false));
    }
}

void MatchDriver::CheckGetCards(const std::string& rawData) {
    const auto raw = Value::parse(rawData, nullptr, false);
    _serverHand.Dealt(raw.is_object() ? CodesOf(raw["cards"]) : std::vector<std::string>());
    if (Model() && !_inBackground) {
        ++_handsChecked;
        for (auto& fault : autoplay::CheckModelAfterCards(*Model(), _serverHand)) {
            Violation(std::move(fault));
        }
    }
}

void MatchDriver::CheckReconnectState(const std::string& rawData) {
    const auto raw = Value::parse(rawData, nullptr, false);
    const auto& data = raw["data"];
    if (!data.is_object()) {
        return;
    }
    _serverHand.Dealt(CodesOf(data["userCards"]));
    _serverTable = TableOf(data["attackCards"]);
    if (_pending) {
        // The server answers a refused move with the whole table.
        Violation("the server refused the move " + match::PlayedCardTypeName(_pending->move.type) + " " +
                  _pending->move.card + " (" + _pending->move.target + ")");
        _game.ownMoves.push_back(_pending->move);
        _pending.reset();
    }
    auto* model = Model();
    if (!model) {
        return;
    }
    ++_reconnectStatesChecked;
    _game.resumed = true;
    const std::string where = "after ReconnectGameState";
    if (Hand() != _serverHand.Dealt()) {
        Violation(where + ": the model's hand is " + CardsText(Hand()) + ", the server's " +
                  CardsText(_serverHand.Dealt()));
    }
    if (Table() != _serverTable) {
        Violation(where + ": the model's table is " + TableText(Table()) + ", the server's " +
                  TableText(_serverTable));
    }
    const auto next = model->NextUserData().Value();
    if (!next || next->nextUser != data.value("nextUser", "") ||
        next->defender != data.value("defender", "") || next->attackers != CodesOf(data["attackers"]) ||
        next->timeout != data.value("timeout", -1.0f)) {
        Violation(where + ": the next user is not the server's");
    }
    const auto deck = model->DeckData().Value();
    if (!deck || deck->deckCount != data.value("deck", -1) || deck->trump != data.value("trump", "")) {
        Violation(where + ": the deck is not the server's");
    }
    std::vector<std::string> valid;
    if (auto cards = model->ValidCards().Value()) {
        for (const auto& card : *cards) {
            valid.push_back(card.card);
        }
    }
    std::vector<std::string> serverValid;
    for (const auto& card : data["validCards"]) {
        serverValid.push_back(card.value("card", ""));
    }
    if (valid != serverValid) {
        Violation(where + ": the playable cards are " + CardsText(valid) + ", the server's " +
                  CardsText(serverValid));
    }
    const auto users = model->UsersInfo().Value();
    if (!users || users->size() != data["usersInfo"].size()) {
        Violation(where + ": the players are not the server's");
    }
}

void MatchDriver::CheckGameEnd(const std::string& rawData) {
    auto* model = Model();
    if (!model) {
        return;
    }
    for (auto& fault : autoplay::CheckModelAfterResult(*model, rawData)) {
        Violation(std::move(fault));
    }
}

void MatchDriver::OnWelcome(bool namesRoom) {
    ++_welcomes;
    _awaitingWelcome = false;
    if (namesRoom) {
        ++_welcomesWithRoom;
        // The loading scene loads the gameplay scene; the room service resumes the match.
        if (_phase != Phase::InMatch) {
            _game = GameRecord{};
            _game.goldBefore = _gold;
            _game.resumed = true;
            _gameStart = Clock::now();
            OpenScene();
        }
        return;
    }
    if (_phase == Phase::InMatch || _phase == Phase::Leaving) {
        // The server holds no match for the player any more (it was restarted): the gameplay controller goes
        // back to the lobby.
        CloseScene();
        _finished.push_back(_game);
    }
    _phase = Phase::Lobby;
    _profileFresh = false;
    // The lobby counts once the client shows it (a gameplay scene still loading goes there first).
    _lobbyWait = _client.Loop().Timers().WaitUntil([this] { return _client.InLobbyScene(); },
                                                   [this] { RefreshGold([this] { _profileFresh = true; }); });
}

void MatchDriver::OnAllowPlay(bool allowed, std::int32_t message) {
    if (!_awaitingAllowPlay) {
        return;
    }
    _awaitingAllowPlay = false;
    _allowed = allowed;
    if (!allowed) {
        engine::Log::Warning("The room request was refused with message " + std::to_string(message));
        return;
    }
    if (const auto* room = _client.Rooms().RoomByType().Find(_options.roomType);
        room && room->currency == "gold") {
        _gold -= room->amount;
    }
    // The lobby empties the stream before it loads the gameplay scene.
    _client.Network().EventStreamOf(Events::AllowPlay).SetValue(nullptr);
    OpenScene();
}

void MatchDriver::OnForceLeaveUser() {
    if (_phase != Phase::InMatch && _phase != Phase::Leaving) {
        return;
    }
    // The gameplay controller closes the screen, empties every stream and loads the lobby.
    CloseScene();
    _phase = Phase::Lobby;
    _game.seconds = std::chrono::duration<double>(Clock::now() - _gameStart).count();
    _profileFresh = false;
    RefreshGold([this] {
        _game.goldAfter = _gold;
        _finished.push_back(_game);
        _profileFresh = true;
    });
}

void MatchDriver::OpenScene() {
    CloseScene();
    _phase = Phase::InMatch;
    _matchOver = false;
    _serverHand.Forget();
    _serverTable.clear();
    _handNotifications = 0;
    const int request = ++_sceneRequest;
    _client.OpenGameplayScene(_lifetime.Guard([this, request](std::unique_ptr<IGameplayScene> scene) {
        if (request == _sceneRequest && _phase == Phase::InMatch) {
            AttachScene(std::move(scene));
        }
    }));
}

void MatchDriver::AttachScene(std::unique_ptr<IGameplayScene> scene) {
    _scene = std::move(scene);
    _sceneAttachedAt = Clock::now();
    auto& model = _scene->Model();
    auto& network = _client.Network();
    // Subscribed after the game service, so each of these runs after it applied the same value.
    _sceneSubscriptions +=
        model.CardData().Subscribe([this](const match::UserCardDataPtr&) { ++_handNotifications; });
    _sceneSubscriptions +=
        model.NextUserData().ObserveOnMainThread().Subscribe([this](const match::NextUserDataPtr& next) {
            if (next) {
                OnNextUser();
            }
        });
    _sceneSubscriptions +=
        network.ObserveEvent<net::ValidCardsReceiveBody>(Events::ValidCards).Subscribe([this](const auto&) {
            OnValidCardsAnswer();
        });
    // Taken where the controller sets it (the main thread), for the moment the move was made.
    _sceneSubscriptions += model.PlayedCardByClient().Subscribe([this](const match::PlayBodyPtr& body) {
        if (body && _pending && !_pending->madeAt && _pending->move.card == body->card.value_or("") &&
            _pending->move.type == body->PlayedCardType()) {
            _pending->madeAt = Clock::now();
        }
    });
    _sceneSubscriptions +=
        model.PlayedCardByClient().ObserveOnMainThread().Subscribe([this](const match::PlayBodyPtr& body) {
            if (body) {
                OnOwnMoveApplied(*body);
            }
        });
    _sceneSubscriptions +=
        model.RoundEndData().ObserveOnMainThread().Subscribe([this](const match::RoundEndDataPtr& end) {
            if (end && end->gameEnded) {
                OnRoundEnd();
            }
        });
    _sceneSubscriptions +=
        model.GameEndData().ObserveOnMainThread().Subscribe([this](const match::GameEndDataPtr& end) {
            if (end) {
                _game.gameEnd = *end;
            }
        });
    // Those that came while it loaded, after the tasks in which the service took its streams' last bodies.
    for (auto& early : std::exchange(_beforeScene, {})) {
        engine::MainThreadDispatcher::Main().Post(_lifetime.Guard(
            [this, early = std::move(early)] { OnRawEvent(early.eventId, early.rawData, early.arrivedAt, true); }));
    }
}

void MatchDriver::CloseScene() {
    ++_sceneRequest;
    _beforeScene.clear();
    _secondTap.Dispose();
    _decision.Dispose();
    _returnDelay.Dispose();
    _sceneSubscriptions.Dispose();
    _scene.reset();
    _pending.reset();
}

void MatchDriver::OnNextUser() {
    // The main seat asks for the playable cards when the move is the player's; the move follows the answer.
}

void MatchDriver::OnValidCardsAnswer() {
    auto* model = Model();
    if (!model || _inBackground || _awaitingWelcome || _matchOver || _pending) {
        return;
    }
    // One move for each turn of the player: the first answer after the NextUserData that named him.
    const auto next = model->NextUserData().Value();
    if (_pending) {
        if (!next || next == _actedOn || !IsPendingMoveUnmade()) {
            return;
        }
        // A new turn of the player came before the taps made the move: decided again from this turn's cards.
        _secondTap.Dispose();
        DropPendingMove();
    }
    if (next && next->nextUser == _userId && next != _actedOn) {
        _actedOn = next;
        // The hand makes the playable cards tappable from the same answer: the player looks once the cards
        // have stopped moving.
        auto frames = std::make_shared<int>(0);
        _decision = _client.Loop().Timers().WaitUntil(
            [this, frames] { return ++*frames >= DecisionFrames && (_client.CardsAtRest() || *frames > 90); },
            [this, next] {
                auto* now = Model();
                if (now && now->NextUserData().Value() == next && !_pending && !_inBackground &&
                    !_matchOver) {
                    ChooseAndSendMove();
                }
            });
    }
}

void MatchDriver::ChooseAndSendMove() {
    auto& model = *Model();
    const auto next = model.NextUserData().Value();
    const auto validCards = model.ValidCards().Value();
    const std::vector<match::ValidCardData> valid =
        validCards ? *validCards : std::vector<match::ValidCardData>();
    const autoplay::Turn turn{valid, next->defender == _userId,
                              model.RoundEndData().Value() != nullptr || Table().empty()};
    const auto move = _policy.Choose(turn);
    if (!move) {
        // The acting attacker with nothing to add: the server passes for the player after a pause.
        if (turn.newRound) {
            Violation("asked to open a round without a playable card");
        }
        return;
    }
    // A card with one target is played at once; of several the player taps one on the table; a swap goes on
    // the swap slot.
    SendCardPlayMessage(move->card.empty() ? std::nullopt : std::optional<std::string>(move->card),
                        move->target.empty() ? std::nullopt : std::optional<std::string>(move->target), move->type);
}

void MatchDriver::SendCardPlayMessage(std::optional<std::string> card, std::optional<std::string> target,
                                      PlayedCardType type) {
    auto& model = *Model();
    _pending = std::make_unique<PendingMove>();
    _pending->move.type = type;
    _pending->move.card = card.value_or("");
    _pending->move.target = target.value_or("");
    _pending->handNotificationsAtSend = _handNotifications;
    _pending->playedByServerAtSend = model.PlayedCardByServer().Value();
    _pending->playedByClientAtSend = model.PlayedCardByClient().Value();
    _pending->tableAtSend = Table();
    _pending->roundEndedAtSend = model.RoundEndData().Value() != nullptr;
    if (card) {
        _serverHand.Laid(*card);
    }
    _pending->sentAt = Clock::now();
    // The player's taps on the screen; the gameplay controller writes the move and publishes it.
    const auto tapFirst = [this, type, card] {
        switch (type) {
        case PlayedCardType::Take:
            return _client.TapScreenButton("Take");
        case PlayedCardType::Pass:
            return _client.TapScreenButton("Pass");
        default:
            return _client.TapHandCard(*card);
        }
    };
    if (!tapFirst()) {
        Violation("the own move " + match::PlayedCardTypeName(type) + " " + card.value_or("") +
                  " could not be tapped: it is not shown");
        _pending.reset();
        return;
    }
    const bool twoTaps = card && NeedsSecondTap(type, *card);
    // A card with a choice is picked first; the target (or the swap slot) is tapped once the table has raised
    // it. A single tap that missed a card still settling is tapped again, as a player would.
    auto frames = std::make_shared<int>(0);
    PendingMove* move = _pending.get();
    _secondTap = _client.Loop().Timers().WaitUntil(
        [this, move, type, target, twoTaps, frames, tapFirst] {
            if (_pending.get() != move || move->applied) {
                return true;
            }
            if (auto* now = Model(); now && now->NextUserData().Value() != _actedOn && IsPendingMoveUnmade()) {
                // The table changed under the player's choice (an attacker added a card): the controller
                // undid the pick, and the move is chosen again on the next answer of playable cards.
                DropPendingMove();
                return true;
            }
            ++*frames;
            if (*frames >= SecondTapGiveUpFrames) {
                Violation(
                    "the own move " + match::PlayedCardTypeName(type) + " " + move->move.card + " (" +
                    target.value_or("") + ") was not made by its taps" +
                    (twoTaps && _client.PickedCard() == move->move.card
                         ? "; the card was picked, the target: " +
                               (type == PlayedCardType::Swapped ? std::string("the swap slot")
                                                                : _client.DescribeCard(target.value_or("")))
                         : ""));
                return true;
            }
            const bool picked = twoTaps && _client.PickedCard() == move->move.card;
            // The picked card's targets are raised and wobble; the hand is tapped only once it has settled.
            if (*frames % RetapFrames != 0 || (!picked && !_client.CardsAtRest())) {
                return false;
            }
            if (!twoTaps || _client.PickedCard() != move->move.card) {
                // Not made, or (for a choice) not picked: the first tap missed a card still settling.
                tapFirst();
            } else if (type == PlayedCardType::Swapped) {
                _client.TapSwapSlot();
            } else {
                _client.TapTableCard(target.value_or(""));
            }
            return false;
        },
        [] {});
}

bool MatchDriver::IsPendingMoveUnmade() {
    auto* model = Model();
    return _pending && !_pending->applied && model &&
           model->PlayedCardByClient().Value() == _pending->playedByClientAtSend;
}

void MatchDriver::DropPendingMove() {
    if (!_pending) {
        return;
    }
    if (!_pending->move.card.empty()) {
        _serverHand.Unlaid(_pending->move.card);
    }
    ++_movesRechosen;
    _pending.reset();
}

bool MatchDriver::NeedsSecondTap(PlayedCardType type, const std::string& card) {
    const auto valid = Model()->ValidCards().Value();
    return valid && autoplay::MovePolicy::NeedsSecondTap(*valid, type, card);
}

void MatchDriver::OnOwnMoveApplied(const net::PlayBody& body) {
    auto* model = Model();
    if (!model || !_pending || _pending->move.card != body.card.value_or("") ||
        _pending->move.type != body.PlayedCardType()) {
        return;
    }
    auto& pending = *_pending;
    const auto table = Table();
    const auto hand = Hand();
    const auto& card = pending.move.card;
    std::string fault;
    if (model->PlayedCardByServer().Value() != pending.playedByServerAtSend) {
        fault = "the server's answer came first";
    } else if (LaysCard(pending.move.type) && std::find(hand.begin(), hand.end(), card) != hand.end()) {
        fault = "the card is still in the hand";
    } else {
        switch (pending.move.type) {
        case PlayedCardType::Attack:
        case PlayedCardType::Swapped: {
            const std::size_t before = pending.roundEndedAtSend ? 0 : pending.tableAtSend.size();
            if (table.size() != before + 1 || !(table.back() == TurnDataCard{card, ""})) {
                fault = "the table is " + TableText(table);
            }
            break;
        }
        case PlayedCardType::Defence: {
            const auto beaten = std::find_if(table.begin(), table.end(), [&](const TurnDataCard& entry) {
                return entry.card == pending.move.target;
            });
            if (beaten == table.end() || beaten->defendedBy != card) {
                fault = "the table is " + TableText(table);
            }
            break;
        }
        default:
            if (table != pending.tableAtSend) {
                fault = "the table changed to " + TableText(table);
            }
            break;
        }
    }
    pending.applied = true;
    pending.move.shownAtOnce = fault.empty();
    if (!fault.empty()) {
        Violation("the own move " + match::PlayedCardTypeName(pending.move.type) + " " + card + " (" +
                  pending.move.target + ") was not shown at once: " + fault);
    }
}

void MatchDriver::OnRoundEnd() {
    if (_matchOver) {
        return;
    }
    // The match is over: the gameplay controller leaves the room channels and marks the model; the replay
    // pop-up follows the result pop-up.
    _matchOver = true;
}

void MatchDriver::RefreshGold(std::function<void()> then) {
    ++_profileRefreshes;
    _client.RefreshProfile(_lifetime.Guard([this, then](const std::optional<net::UpdateUserResponseBody>& profile) {
        --_profileRefreshes;
        if (profile) {
            _gold = profile->gold;
        } else {
            Violation("the profile refresh failed");
        }
        then();
    }));
}

void MatchDriver::Violation(std::string text) {
    engine::Log::Error("Match driver: " + text);
    _violations.push_back(std::move(text));
}

std::vector<std::string> MatchDriver::Hand() {
    auto* model = Model();
    auto hand = model ? model->CardData().Value() : nullptr;
    return hand ? hand->cards : std::vector<std::string>();
}

std::vector<TurnDataCard> MatchDriver::Table() {
    auto* model = Model();
    auto table = model ? model->TurnData().Value() : nullptr;
    return table ? *table : std::vector<TurnDataCard>();
}

} // namespace cardroom::tests
