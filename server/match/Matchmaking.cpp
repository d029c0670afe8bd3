// Matchmaking: the lobby's side of the match flow (welcome, room requests, seating, bots taking free seats,
// greetings before the deal, replay and leaving).

#include "server/match/MatchService.h"

#include "engine/log/Log.h"
#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/BaseWebsocketReceiveBody.h"
#include "net/bodies/JoinRoomBody.h"
#include "net/bodies/WelcomeUserCallbackBody.h"
#include "server/match/Table.h"
#include "server/match/WireMapping.h"
#include "server/storage/Database.h"

#include <algorithm>

namespace cardroom::server::match {

using cardroom::net::WebsocketHandlingEvents;
using engine::Log;

namespace {

// Takes a player from a room request to a dealt game and out again. FindRoom checks the request,
// takes the stake and seats the player at a waiting table, opening one through OpenTable if none
// fits. FillWithBots, run by the table's timer or by the last free seat being taken, moves the
// table from Waiting to Dealing, and the last greeting or a timeout then calls StartGame. Leave
// undoes this according to the table's state: a refund before the deal, a bot in the seat after
// it. A table's seats and _roomOfUser describe the same fact and have to change together.
constexpr const char* kBotNames[] = {"Anna",  "Boris", "Vera", "Gleb",   "Daria", "Egor",  "Zoya", "Ilya",
                                     "Katya", "Lev",   "Mila", "Nikita", "Olga",  "Pavel", "Rita", "Stas"};

} // namespace

// The body goes out without room data when the user has no seat or his seat is finished, so a
// player who is merely watching the end of a game is not sent back to it.
void MatchService::Welcome(const std::string& userId) {
    cardroom::net::WelcomeUserCallbackBody body;
    auto [table, seat] = SeatOf(userId);
    if (table && !table->seats[static_cast<std::size_t>(seat)].finished) {
        body.data = cardroom::net::WelcomeRoomData{table->id, table->room->type};
    }
    _outbox.SendToUser(userId, Payload(body, WebsocketHandlingEvents::WelcomeUserCallback));
}

void MatchService::AllowPlay(const std::string& userId, bool allowed, std::string_view roomType,
                             api::EntryRefusal message) {
    cardroom::net::AllowPlayBody body;
    body.allowPlay = allowed;
    body.roomType = roomType;
    body.message = static_cast<std::int32_t>(message);
    _outbox.SendToUser(userId, Payload(body, WebsocketHandlingEvents::AllowPlay));
}

void MatchService::ForceLeave(const std::string& userId) {
    cardroom::net::BaseWebsocketReceiveBody body;
    _outbox.SendToUser(userId, Payload(body, WebsocketHandlingEvents::ForceLeaveUser));
}

// The checks run from the cheapest to the one that moves money: room type, current seat, entry
// rules, stake. Each refusal is answered with AllowPlay(false) and its reason, and the seat is
// added after the stake has been taken.
void MatchService::FindRoom(const std::string& userId, const std::string& roomType) {
    const api::RoomRule* room = _economy.Rules().FindRoom(roomType);
    if (!room) {
        Log::Warning("Match: " + userId + " asked for the unknown room type \"" + roomType + "\"");
        AllowPlay(userId, false, roomType, api::EntryRefusal::UnknownRoom);
        return;
    }
    if (auto [current, seat] = SeatOf(userId); current) {
        if (!current->seats[static_cast<std::size_t>(seat)].finished) {
            Log::Warning("Match: " + userId + " asked for a room while seated in " + current->id);
            AllowPlay(userId, false, roomType, api::EntryRefusal::AlreadyPlaying);
            return;
        }
        Unseat(*current, userId); // watching the end of a game he is out of
    }
    if (const auto refusal = _economy.CheckEntry(userId, *room); refusal != api::EntryRefusal::None) {
        AllowPlay(userId, false, roomType, refusal);
        return;
    }
    Table* table = nullptr;
    // Takes the first fitting table in the map's order, which is the text order of the ids and not
    // their age: with one prefix, an id ending in 10 comes before one ending in 9. Rooms are
    // compared by address, so a RoomRule must stay where it is while tables point to it.
    for (auto& [id, candidate] : _tables) {
        if (candidate->state == Table::State::Waiting && candidate->room == room &&
            static_cast<int>(candidate->seats.size()) < room->seats) {
            table = candidate.get();
            break;
        }
    }
    if (!table) {
        table = &OpenTable(*room);
    }
    // The stake is booked under the table's id, which is why the table must be chosen or opened
    // first. A failure here is told apart by the room's currency.
    if (!_economy.TakeStake(userId, table->id, *room)) {
        AllowPlay(userId, false, roomType,
                  room->currency == storage::Currency::Silver ? api::EntryRefusal::NotEnoughSilver
                                                              : api::EntryRefusal::NotEnoughGold);
        return;
    }
    Seat seat;
    seat.id = userId;
    seat.info = PersonInfo(userId);
    table->seats.push_back(std::move(seat));
    _roomOfUser[userId] = table->id;
    AllowPlay(userId, true, roomType, api::EntryRefusal::None);
    cardroom::net::JoinRoomBody join;
    join.roomId = table->id;
    join.roomType = room->type;
    _outbox.SendToUser(userId, Payload(join, WebsocketHandlingEvents::JoinRoom));
    // The newcomer took the last seat, so there is nothing to wait for. FillWithBots then adds no
    // bot and just moves the table on to Dealing; as the newcomer's hello is still false, it waits
    // for his greeting instead of dealing at once.
    if (static_cast<int>(table->seats.size()) >= room->seats) {
        table->fillTimer.Cancel();
        FillWithBots(table->id);
    }
}

// Registers a new Waiting table in the store and in _tables and starts its bot timer. The table
// keeps a pointer to `room`, so the rule must outlive it.
MatchService::Table& MatchService::OpenTable(const api::RoomRule& room) {
    auto table = std::make_unique<Table>();
    table->id = "t" + _idPrefix + std::to_string(++_tableCounter);
    table->room = &room;
    _economy.Store().CreateGame(table->id, room.type, room.currency, room.stake, _economy.NowMs());
    const std::string id = table->id;
    // The callback holds the id and not a pointer: if the table has been erased by then, FindTable
    // returns null and nothing happens.
    table->fillTimer = _scheduler.Schedule(_settings.botFillDelay, [this, id] { FillWithBots(id); });
    // Taken before the move below empties `table`. The object itself stays on the heap, so the
    // reference holds until the table is erased from _tables.
    Table& ref = *table;
    _tables.emplace(id, std::move(table));
    return ref;
}

// Does nothing unless the table is still Waiting, so a late timer cannot fill or deal a table
// twice.
void MatchService::FillWithBots(const std::string& tableId) {
    Table* table = FindTable(tableId);
    if (!table || table->state != Table::State::Waiting) {
        return;
    }
    // The highest level among those seated, at least 1; BotInfo picks the bots' levels around it.
    int aroundLevel = 1;
    for (const Seat& seat : table->seats) {
        aroundLevel = std::max(aroundLevel, seat.info.level);
    }
    {
        // The stakes of all the bots added here are committed together.
        storage::StoreTransaction tx(_economy.Store());
        while (static_cast<int>(table->seats.size()) < table->room->seats) {
            Seat seat;
            seat.id = "bot" + std::to_string(++_botCounter) + "_" + table->id;
            seat.isBot = true;
            // A bot counts as having greeted from the start, so the check before the deal waits
            // for people alone.
            seat.hello = true;
            seat.bot = std::make_unique<bots::Bot>(_settings.botLevel, _random.Next());
            // BotInfo compares names with the seats already in the table, so each bot must be
            // pushed before the next one is named.
            seat.info = BotInfo(seat.id, aroundLevel, *table);
            _economy.PayBotStake(table->id, seat.id, *table->room);
            table->seats.push_back(std::move(seat));
        }
        tx.Commit();
    }
    // Must be set before StartGame, which returns at once in any other state.
    table->state = Table::State::Dealing;
    if (std::all_of(table->seats.begin(), table->seats.end(), [](const Seat& seat) { return seat.hello; })) {
        StartGame(tableId);
    } else {
        table->helloTimer =
            _scheduler.Schedule(_settings.helloTimeout, [this, tableId] { StartGame(tableId); });
    }
}

// The effect depends on the table's state: in Waiting the greeting is just remembered for
// FillWithBots, in Dealing the last one starts the game, and in Playing it gives the person his
// seat back and sends him the whole table.
void MatchService::SayHello(const std::string& userId, const std::string& roomId, bool reconnect) {
    Table* table = FindTable(roomId);
    auto [seated, seat] = SeatOf(userId);
    if (!table || seated != table) {
        return;
    }
    table->seats[static_cast<std::size_t>(seat)].hello = true;
    if (table->state == Table::State::Playing) {
        Resume(*table, seat);
        // A greeting after the deal (a reconnect, or a greeting that came too late): the whole table.
        if (table->game && !table->game->IsOver() && _connected.contains(userId)) {
            table->game->SetPresence(seat, rules::Presence::Connected);
        }
        SendReconnectState(*table, seat);
        return;
    }
    (void)reconnect;
    if (table->state == Table::State::Dealing &&
        std::all_of(table->seats.begin(), table->seats.end(),
                    [](const Seat& s) { return s.hello || s.left; })) {
        table->helloTimer.Cancel();
        StartGame(roomId);
    }
}

// Looks up the type of the room the user last finished in and goes through FindRoom like a new
// request, with a new stake. An empty roomId accepts whatever room was last; a given one must
// match it. A finished seat at a table still playing is no obstacle, since FindRoom gives it up.
void MatchService::Replay(const std::string& userId, const std::string& roomId) {
    if (auto [current, seat] = SeatOf(userId);
        current && !current->seats[static_cast<std::size_t>(seat)].finished) {
        Log::Warning("Match: " + userId + " asked to replay while still playing in " + current->id);
        AllowPlay(userId, false, current->room->type, api::EntryRefusal::AlreadyPlaying);
        return;
    }
    const auto last = _lastRoom.find(userId);
    if (last == _lastRoom.end() || (!roomId.empty() && last->second.first != roomId)) {
        Log::Warning("Match: " + userId + " asked to replay room \"" + roomId + "\" he did not play in");
        AllowPlay(userId, false, "", api::EntryRefusal::UnknownRoom);
        ForceLeave(userId);
        return;
    }
    const std::string roomType = last->second.second;
    FindRoom(userId, roomType);
    // FindRoom returns nothing, so whether it found him a seat is read from SeatOf.
    if (!SeatOf(userId).first) {
        // Refused (short of gold, or the level): the replay pop-up has closed, so the player goes to the
        // lobby.
        ForceLeave(userId);
    }
}

// ForceLeave is sent in every case, even when the user has no seat or names another room; the
// table is then left as it is.
void MatchService::Leave(const std::string& userId, const std::string& roomId) {
    auto [table, seat] = SeatOf(userId);
    if (table && (roomId.empty() || roomId == table->id)) {
        Seat& s = table->seats[static_cast<std::size_t>(seat)];
        if (table->state != Table::State::Playing) {
            _economy.RefundStake(table->id, userId);
            // No game exists yet, so the seat can be erased and the later ones move down. Once the
            // game runs the indexes are the engine's seat numbers, and a seat is marked as left
            // instead.
            table->seats.erase(table->seats.begin() + seat);
            _roomOfUser.erase(userId);
            _outbox.RemoveUserFromRoom(userId, table->id);
            Log::Info("Match " + table->id + ": " + userId + " left before the deal; stake refunded");
            if (!HasActivePerson(*table)) {
                // This destroys the table, so neither `table` nor `s` may be used after it.
                AbandonWaitingTable(*table);
            } else if (table->state == Table::State::Dealing) {
                // The seat is free again but the table is already dealing: a bot takes it.
                table->state = Table::State::Waiting;
                FillWithBots(table->id);
            }
        } else if (s.finished) {
            Unseat(*table, userId);
        } else {
            // The stake stays in the game, unlike the refund before the deal. The seat plays on
            // under the same id with a bot, and `left` keeps its later hands and results from
            // being sent to the person.
            _economy.ForfeitStake(table->id, userId);
            s.left = true;
            s.bot = std::make_unique<bots::Bot>(_settings.botLevel, _random.Next());
            table->game->SetPresence(seat, rules::Presence::LeftGame);
            _roomOfUser.erase(userId);
            _outbox.RemoveUserFromRoom(userId, table->id);
            Log::Info("Match " + table->id + ": " + userId + " left the game; a bot plays the seat");
            const auto turn = table->game->CurrentTurn();
            // The turn is scheduled again if it belongs to this seat, now a bot's, or if no active
            // person remains at the table. Another player's turn otherwise runs on undisturbed.
            if (turn && (turn->nextUser == seat || !HasActivePerson(*table))) {
                ScheduleTurn(*table);
            }
        }
    }
    ForceLeave(userId);
}

// Used for seats whose game is finished. The seat stays in the vector, because its index must go
// on matching the engine's seat number while the others play.
void MatchService::Unseat(Table& table, const std::string& userId) {
    for (Seat& seat : table.seats) {
        if (!seat.isBot && seat.id == userId) {
            seat.left = true;
        }
    }
    _roomOfUser.erase(userId);
    _outbox.RemoveUserFromRoom(userId, table.id);
}

// Refunds every remaining seat, bots included, as they have paid too if the table had reached
// Dealing. The refunds and the "aborted" state are committed together. `table` is destroyed by the
// erase at the end, so callers must not touch it afterwards.
void MatchService::AbandonWaitingTable(Table& table) {
    // A copy, since table.id goes away with the table.
    const std::string id = table.id;
    {
        storage::StoreTransaction tx(_economy.Store());
        for (const Seat& seat : table.seats) {
            _economy.RefundStake(id, seat.id);
        }
        _economy.Store().SetGameState(id, "aborted", _economy.NowMs());
        tx.Commit();
    }
    for (const Seat& seat : table.seats) {
        if (!seat.isBot) {
            _roomOfUser.erase(seat.id);
        }
    }
    _tables.erase(id);
}

// A user the store does not know gets a record with just his id, the other fields keeping their
// defaults.
cardroom::match::UserInfo MatchService::PersonInfo(const std::string& userId) {
    cardroom::match::UserInfo info;
    info.userId = userId;
    if (auto user = _economy.Store().FindUser(userId)) {
        info.avatarUrl = user->avatarUrl;
        info.socialAvatarUrl = user->socialAvatarUrl;
        info.name = user->name;
        info.username = user->name;
        info.level = user->level;
        info.wins = user->statistics.wins;
        info.loses = user->statistics.loses;
        info.draws = user->statistics.draws;
        info.total = user->statistics.Total();
        // A whole percentage, rounded down: 1 win in 3 games gives 33. Without games it is 0,
        // which avoids dividing by zero.
        info.rate = info.total > 0 ? info.wins * 100 / info.total : 0;
    }
    return info;
}

cardroom::match::UserInfo MatchService::BotInfo(const std::string& botId, int aroundLevel, const Table& table) {
    cardroom::match::UserInfo info;
    info.userId = botId;
    info.isBot = true;
    // A name no one at the table has yet: two seats of one name could not be told apart.
    std::vector<const char*> free;
    for (const char* name : kBotNames) {
        if (std::none_of(table.seats.begin(), table.seats.end(),
                         [name](const Seat& seat) { return seat.info.name == name; })) {
            free.push_back(name);
        }
    }
    // With every name taken, one is drawn from the full list and may repeat.
    info.name = free.empty() ? kBotNames[_random.Below(std::size(kBotNames))] : free[_random.Below(free.size())];
    info.username = info.name;
    // From two below to two above aroundLevel, but at least 1: around 10 gives 8 to 12, around 1
    // gives 1 to 3.
    info.level = std::max(1, aroundLevel - 2 + static_cast<int>(_random.Below(5)));
    info.total = static_cast<int>(_random.Below(400));
    // The halves always add up to the total: 7 games give 3 wins, 4 losses and a rate of 42.
    info.wins = info.total / 2;
    info.loses = info.total - info.wins;
    info.rate = info.total > 0 ? info.wins * 100 / info.total : 0;
    return info;
}

} // namespace cardroom::server::match
