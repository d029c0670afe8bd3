// The table flow: the deal, the players' and the bots' moves through the rules engine, and what every
// accepted move publishes (the room's PlayedCard, each changed hand, the whole table on a refusal or a
// reconnect).

#include "server/match/MatchService.h"

#include "engine/log/Log.h"
#include "net/bodies/GetCardsBody.h"
#include "net/bodies/PlayedCardBody.h"
#include "net/bodies/ReconnectGameStateBody.h"
#include "net/bodies/StartGameBody.h"
#include "net/bodies/ValidCardsReceiveBody.h"
#include "server/match/Table.h"
#include "server/match/WireMapping.h"

#include <algorithm>
#include <map>

namespace cardroom::server::match {

using cardroom::net::WebsocketHandlingEvents;
using engine::Log;

// Runs a game from the deal to its last move. StartGame creates the rules engine's game and
// publishes the opening; Play checks a person's message and hands the move to Apply, which asks
// the engine, publishes the outcome, settles finished seats and then either closes the table or
// schedules the next turn. The engine holds the hands and the turn, and its seat numbers are the
// indexes of table.seats, so that vector must keep its order and length during play. A person
// whose message is refused is sent the whole table through SendReconnectState.
void MatchService::StartGame(const std::string& tableId) {
    Table* table = FindTable(tableId);
    // Both the last greeting and the greeting timer lead here; whichever comes second finds the
    // state changed and does nothing.
    if (!table || table->state != Table::State::Dealing) {
        return;
    }
    // Listed in seat order, which makes the engine's seat numbers equal to the indexes in
    // table->seats.
    std::vector<std::string> ids;
    for (const Seat& seat : table->seats) {
        ids.push_back(seat.id);
    }
    rules::GameOptions options;
    options.turnTimeoutMs = _settings.turnTimeoutMs;
    table->deal = _dealSource();
    table->game = rules::Game::Create(table->deal.seed, ids, options);
    table->state = Table::State::Playing;
    _economy.Store().SetGameState(tableId, "running", _economy.NowMs());
    rules::Game& game = *table->game;
    for (std::size_t i = 0; i < table->seats.size(); ++i) {
        const Seat& seat = table->seats[i];
        // Someone who is connected but has not greeted also starts as Disconnected; his late
        // greeting reaches SayHello, which changes it.
        if (!seat.isBot && (!_connected.contains(seat.id) || !seat.hello)) {
            game.SetPresence(static_cast<int>(i), rules::Presence::Disconnected);
        }
    }

    cardroom::net::StartGameBody start;
    start.deckData = DeckData(game, game.InitialDeal());
    if (const auto turn = game.CurrentTurn()) {
        start.nextUserData = NextUser(game, *turn);
    }
    for (const Seat& seat : table->seats) {
        start.usersInfo.push_back(seat.info);
    }
    start.roomId = tableId;
    start.roomType = table->room->type;
    // Just the commitment is published now. The seed and salt follow with the game's last
    // PlayedCard, when players can compare them with it.
    start.dealHash = table->deal.Commitment();
    _economy.Store().RecordDeal(tableId, nlohmann::json(ids).dump(), *start.dealHash);
    _outbox.SendToRoom(tableId, Payload(start, WebsocketHandlingEvents::OpenFirstCard));
    for (std::size_t i = 0; i < table->seats.size(); ++i) {
        if (table->seats[i].isBot) {
            continue;
        }
        // Each hand goes to its own player alone. At the deal the whole hand counts as newly
        // drawn.
        cardroom::net::GetCardsBody cards;
        cards.cards = HandCodes(game.Hand(static_cast<int>(i)), game.TrumpSuit());
        cards.newCards = cards.cards;
        _outbox.SendToUser(table->seats[i].id, Payload(cards, WebsocketHandlingEvents::GetCards));
    }
    Log::Info("Match " + tableId + ": dealt (" + table->room->type + ", commitment " + *start.dealHash + ")");
    // Comes last, so that the opening and the hands are sent before any move the schedule brings
    // about.
    ScheduleTurn(*table);
}

// A move outside a running game is dropped with a log line, as there may be no table to show; a
// malformed one in a running game is answered with the table's state.
void MatchService::Play(const std::string& userId, const std::string& roomId, const nlohmann::json& data) {
    Table* table = FindTable(roomId);
    auto [seated, seat] = SeatOf(userId);
    if (!table || seated != table || !table->game || table->state != Table::State::Playing) {
        Log::Warning("Match: a move of " + userId + " in " + roomId + " outside a running game; dropped");
        return;
    }
    const auto type = data.find("type");
    // Reading a non-number as an integer below would throw. Data that is not a JSON object also
    // ends here, because find then returns end().
    if (type == data.end() || !type->is_number_integer()) {
        Log::Warning("Match " + roomId + ": a move of " + userId + " without a type; refused");
        SendReconnectState(*table, seat);
        return;
    }
    // The mover is the seat found for userId, not a value taken from the message, so a player can
    // move for his own seat only.
    const auto parsed =
        rules::ParseMove(seat, type->get<std::int32_t>(), TextOf(data, "card"), TextOf(data, "target"));
    if (const auto* error = std::get_if<rules::MoveError>(&parsed)) {
        Log::Warning("Match " + roomId + ": refused a move of " + userId + ": " +
                     std::string(rules::MoveErrorText(*error)));
        SendReconnectState(*table, seat);
        return;
    }
    // Runs before the engine judges the move, so even one that breaks the rules counts as the
    // person being back.
    Resume(*table, seat);
    Apply(*table, std::get<rules::Move>(parsed), userId);
}

// `fromUser` is set when a person sent the move; it decides whether a refusal is answered with the
// table's state. On a refusal nothing is published to the room.
void MatchService::Apply(Table& table, const rules::Move& move, std::optional<std::string> fromUser) {
    rules::Game& game = *table.game;
    const rules::PlayResult result = game.Play(move);
    if (!result) {
        Log::Warning("Match " + table.id + ": refused " + rules::Describe(move) + ": " +
                     std::string(result.Reason()));
        if (fromUser) {
            // The client laid the card on its own table already; the whole table puts it right.
            SendReconnectState(table, move.player);
        }
        return;
    }
    const rules::MoveOutcome& outcome = result.Outcome();
    const std::string& moverId = game.SeatId(move.player);

    cardroom::net::PlayedCardBody played;
    played.actionIndex = outcome.actionIndex;
    played.roundIndex = outcome.roundIndex;
    played.playedCardData =
        wire::PlayedCardData(moverId, IsBotControlled(table, move.player), ToWire(move.type),
                             move.card ? move.card->Code() : std::string());
    played.turnData = TurnData(outcome.table);
    played.deckData = DeckData(game, outcome.deck);
    played.userData.userId = moverId;
    played.userData.status = ToWire(game.PresenceOf(move.player));
    played.userData.cardsCount = outcome.moverCardsCount;
    if (outcome.roundEnd) {
        wire::RoundEndData end;
        end.roomType = table.room->type;
        end.gameEnded = outcome.roundEnd->gameEnded;
        end.userPositions = outcome.roundEnd->userPositions;
        end.cases = std::string(rules::RoundEndCaseText(outcome.roundEnd->cases));
        end.defender = game.SeatId(outcome.roundEnd->defender);
        played.roundEndData = std::move(end);
    }
    if (outcome.next) {
        played.nextUserData = NextUser(game, *outcome.next);
    }
    if (outcome.gameEnded) {
        // The game is over for everybody: the deal's secret is no use to anyone at the table any more.
        played.dealSeed = table.deal.seed.Hex();
        played.dealSalt = table.deal.SaltHex();
        // The secret and the move history are stored before the room receives them.
        _economy.Store().RecordReveal(table.id, *played.dealSeed, *played.dealSalt,
                                      MovesText(game.History()));
    }
    // Sent before Settle runs, so players see the final move before their GameEnd message.
    _outbox.SendToRoom(table.id, Payload(played, WebsocketHandlingEvents::PlayedCard));

    // Every person whose hand changed gets the whole hand, with what was just drawn.
    std::map<int, std::vector<rules::Card>> changed;
    if (move.card) {
        // Creates an empty entry: the mover's hand shrank even if he draws nothing. If he also
        // draws two cards, the loop below replaces it with those two.
        changed[move.player];
    }
    for (const rules::SeatDraw& draw : outcome.deck.draws) {
        if (!draw.cards.empty()) {
            changed[draw.seat] = draw.cards;
        }
    }
    if (outcome.roundEnd && outcome.roundEnd->cases == rules::RoundEndCase::Collect) {
        // Adds the defender without clearing cards he may have drawn. What he collected shows up
        // in his full hand but not in newCards.
        changed[outcome.roundEnd->defender];
    }
    for (const auto& [seat, drawn] : changed) {
        const Seat& s = table.seats[static_cast<std::size_t>(seat)];
        if (s.isBot || s.left) {
            continue;
        }
        cardroom::net::GetCardsBody cards;
        cards.cards = HandCodes(game.Hand(seat), game.TrumpSuit());
        cards.newCards = HandCodes(drawn, game.TrumpSuit());
        _outbox.SendToUser(s.id, Payload(cards, WebsocketHandlingEvents::GetCards));
    }

    if (!outcome.finished.empty()) {
        Settle(table, outcome);
    }
    if (outcome.gameEnded) {
        // Destroys the table, its game and the moverId reference, so the function has to return
        // right away.
        CloseTable(table.id);
        return;
    }
    ScheduleTurn(table);
}

// Always answers: without a seat or a game, or for another room, the list is left empty. An empty
// roomId means the user's current table.
void MatchService::SendValidCards(const std::string& userId, const std::string& roomId) {
    cardroom::net::ValidCardsReceiveBody body;
    auto [table, seat] = SeatOf(userId);
    if (table && table->game && (roomId.empty() || roomId == table->id)) {
        body.cards = ValidCards(table->game->ValidCards(seat));
    }
    _outbox.SendToUser(userId, Payload(body, WebsocketHandlingEvents::ValidCards));
}

void MatchService::SendReconnectState(Table& table, int seat) {
    _outbox.SendToUser(table.seats[static_cast<std::size_t>(seat)].id, ReconnectState(table, seat));
}

// Builds the table as one seat sees it, with that seat's own hand and valid cards. The game must
// exist, as it is dereferenced unchecked.
nlohmann::json MatchService::ReconnectState(Table& table, int seat) {
    const rules::Game& game = *table.game;
    wire::ReconnectGameStateData data;
    data.userCards = HandCodes(game.Hand(seat), game.TrumpSuit());
    data.validCards = ValidCards(game.ValidCards(seat));
    data.attackCards = TurnData(game.Table());
    const rules::DeckState deck = game.Deck();
    const wire::DeckData deckData = DeckData(game, deck);
    data.trump = deckData.trump;
    data.trumpSuit = deckData.trumpSuit;
    data.deck = deckData.deckCount;
    // Without a current turn the attackers, defender, next user and timeout keep their defaults.
    if (const auto turn = game.CurrentTurn()) {
        data.attackers = SeatIds(game, turn->attackers);
        data.defender = game.SeatId(turn->defender);
        data.nextUser = game.SeatId(turn->nextUser);
        float timeout = static_cast<float>(turn->timeoutMs);
        if (!IsBotControlled(table, turn->nextUser)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(table.turnDeadline - _scheduler.Now());
            // A person's clock shows what is left, held between 0 and the turn's full time. With a
            // limit of 15,000 ms, a deadline 4,200 ms ahead gives 4,200, one 15,600 ms ahead gives
            // 15,000, and one already past gives 0. A seat a bot controls shows the full time.
            timeout = static_cast<float>(std::clamp<std::int64_t>(left.count(), 0, turn->timeoutMs));
        }
        data.timeout = timeout;
    }
    data.roomId = table.id;
    for (std::size_t i = 0; i < table.seats.size(); ++i) {
        data.usersInfo.push_back(table.seats[i].info);
        data.users.push_back(table.seats[i].id);
        // Presence is read from the game, where a person who had not greeted by the deal is
        // Disconnected, and not from the _connected map.
        if (game.PresenceOf(static_cast<int>(i)) == rules::Presence::Connected) {
            data.connectedUsers.push_back(table.seats[i].id);
        }
    }
    cardroom::net::ReconnectGameStateBody body;
    body.data = std::move(data);
    return Payload(body, WebsocketHandlingEvents::ReconnectGameState);
}

} // namespace cardroom::server::match
