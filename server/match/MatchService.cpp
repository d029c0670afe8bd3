#include "server/match/MatchService.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/BaseWebsocketReceiveBody.h"
#include "net/bodies/GameEndBody.h"
#include "net/bodies/GetCardsBody.h"
#include "net/bodies/JoinRoomBody.h"
#include "net/bodies/PlayedCardBody.h"
#include "net/bodies/ReconnectGameStateBody.h"
#include "net/bodies/StartGameBody.h"
#include "net/bodies/ValidCardsReceiveBody.h"
#include "net/bodies/WebsocketHandlingEvents.h"
#include "net/bodies/WelcomeUserCallbackBody.h"
#include "server/net/Channels.h"
#include "server/storage/Database.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <set>

namespace cardroom::server::match {

namespace wire = cardroom::match;
using cardroom::net::WebsocketHandlingEvents;
using engine::Log;

namespace {

// The client's events (the "event" of a publication on a "_server" channel).
enum ClientEvent : int {
    kWelcome = 0,
    kFindRoom = 1,
    kPlay = 8,
    kValidCards = 10,
    kLeaveUser = 27,
    kReplay = 31,
    kSayHello = 33,
    kSayHelloReconnect = 34,
};

constexpr const char* kBotNames[] = {"Anna",  "Boris", "Vera", "Gleb",   "Daria", "Egor",  "Zoya", "Ilya",
                                     "Katya", "Lev",   "Mila", "Nikita", "Olga",  "Pavel", "Rita", "Stas"};

template <class Body> nlohmann::json Payload(Body& body, WebsocketHandlingEvents code) {
    body.evnt = static_cast<std::int32_t>(code);
    return nlohmann::json(engine::json::ToJson(body));
}

std::string Text(const nlohmann::json& data, const char* key) {
    const auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<wire::TurnDataCard> TurnData(const std::vector<rules::TableCard>& table) {
    std::vector<wire::TurnDataCard> turn;
    turn.reserve(table.size());
    for (const rules::TableCard& pair : table) {
        turn.push_back({pair.card.Code(), pair.defendedBy ? pair.defendedBy->Code() : std::string()});
    }
    return turn;
}

std::vector<wire::ValidCardData> ValidCards(const std::vector<rules::PlayableCard>& playable) {
    std::vector<wire::ValidCardData> cards;
    cards.reserve(playable.size());
    for (const rules::PlayableCard& card : playable) {
        std::vector<std::string> targets;
        for (const rules::Card target : card.targets) {
            targets.push_back(target.Code());
        }
        cards.emplace_back(card.canSwap, card.card.Code(), std::move(targets));
    }
    return cards;
}

std::vector<std::string> Codes(const std::vector<rules::Card>& cards) {
    std::vector<std::string> codes;
    codes.reserve(cards.size());
    for (const rules::Card card : cards) {
        codes.push_back(card.Code());
    }
    return codes;
}

} // namespace

struct MatchService::Seat {
    std::string id;
    bool isBot = false;    // a computer player from the start
    bool left = false;     // the person left the game; a bot plays the seat to its end
    bool hello = false;    // the person greeted the room
    bool finished = false; // the seat's game is over and settled
    int missedTurns = 0;   // the person's moves in a row played by the clock
    bool autoplay = false; // a bot plays for the absent person until he acts again
    std::unique_ptr<bots::Bot> bot;
    session::UserInfo info;
};

struct MatchService::Table {
    enum class State { Waiting, Dealing, Playing };

    std::string id;
    const api::RoomRule* room = nullptr;
    State state = State::Waiting;
    std::vector<Seat> seats;
    std::optional<rules::Game> game;
    std::uint64_t seed = 0;
    net::TimerHandle fillTimer;
    net::TimerHandle helloTimer;
    net::TimerHandle turnTimer;
    net::IScheduler::Clock::time_point turnDeadline{};
};

MatchService::MatchService(api::Economy& economy, IMatchOutbox& outbox, net::IScheduler& scheduler,
                           MatchSettings settings)
    : _economy(economy), _outbox(outbox), _scheduler(scheduler), _settings(settings),
      _random(settings.seed != 0 ? settings.seed : std::random_device{}() * 0x9E3779B97F4A7C15ull + 1) {
    const auto report = _economy.Store().RecoverUnfinishedGames(_economy.NowMs());
    if (report.games > 0) {
        Log::Warning("Match: " + std::to_string(report.games) +
                     " unfinished game(s) from the last run closed, " +
                     std::to_string(report.refundedStakes) + " stake(s) refunded (gold " +
                     std::to_string(report.refunded.gold) + ", silver " +
                     std::to_string(report.refunded.silver) + ")");
    }
    // Room ids stay unique across runs: the games table keeps the ids of earlier runs.
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t bits = _random.Next();
    for (int i = 0; i < 8; ++i, bits >>= 4) {
        _idPrefix.push_back(kHex[bits & 0xf]);
    }
}

MatchService::~MatchService() = default;

MatchService::Table* MatchService::FindTable(const std::string& tableId) {
    auto it = _tables.find(tableId);
    return it == _tables.end() ? nullptr : it->second.get();
}

const MatchService::Table* MatchService::FindTable(const std::string& tableId) const {
    auto it = _tables.find(tableId);
    return it == _tables.end() ? nullptr : it->second.get();
}

std::pair<MatchService::Table*, int> MatchService::SeatOf(const std::string& userId) {
    auto room = _roomOfUser.find(userId);
    if (room == _roomOfUser.end()) {
        return {nullptr, -1};
    }
    Table* table = FindTable(room->second);
    if (!table) {
        return {nullptr, -1};
    }
    for (std::size_t i = 0; i < table->seats.size(); ++i) {
        if (!table->seats[i].isBot && table->seats[i].id == userId && !table->seats[i].left) {
            return {table, static_cast<int>(i)};
        }
    }
    return {nullptr, -1};
}

bool MatchService::IsSeated(const std::string& userId, const std::string& roomId) const {
    auto room = _roomOfUser.find(userId);
    return room != _roomOfUser.end() && room->second == roomId && FindTable(roomId) != nullptr;
}

std::optional<std::string> MatchService::RoomOf(const std::string& userId) const {
    auto room = _roomOfUser.find(userId);
    if (room == _roomOfUser.end()) {
        return std::nullopt;
    }
    return room->second;
}

const rules::Game* MatchService::GameOf(const std::string& roomId) const {
    const Table* table = FindTable(roomId);
    return table && table->game ? &*table->game : nullptr;
}

std::size_t MatchService::RunningGameCount() const {
    return static_cast<std::size_t>(std::count_if(_tables.begin(), _tables.end(), [](const auto& entry) {
        return entry.second->state == Table::State::Playing;
    }));
}

bool MatchService::HasActivePerson(const Table& table) const {
    return std::any_of(table.seats.begin(), table.seats.end(),
                       [](const Seat& seat) { return !seat.isBot && !seat.left; });
}

bool MatchService::IsBotControlled(const Table& table, int seat) const {
    const Seat& s = table.seats[static_cast<std::size_t>(seat)];
    return s.isBot || s.left || s.autoplay;
}

void MatchService::Resume(Table& table, int seat) {
    Seat& s = table.seats[static_cast<std::size_t>(seat)];
    s.missedTurns = 0;
    if (s.autoplay) {
        s.autoplay = false;
        const auto turn = table.game ? table.game->CurrentTurn() : std::nullopt;
        if (turn && turn->nextUser == seat) {
            ScheduleTurn(table); // his own clock again
        }
    }
}

// ---- Connections ----

void MatchService::OnUserConnected(const std::string& userId) {
    _connected[userId] = true;
    auto [table, seat] = SeatOf(userId);
    if (table && table->game && !table->game->IsOver()) {
        table->game->SetPresence(seat, rules::Presence::Connected);
    }
}

void MatchService::OnUserDisconnected(const std::string& userId) {
    _connected.erase(userId);
    auto [table, seat] = SeatOf(userId);
    if (table && table->game && !table->game->IsOver() &&
        !table->seats[static_cast<std::size_t>(seat)].finished) {
        // The others see it with the player's next move; until the player is back the turn clock plays for
        // him.
        table->game->SetPresence(seat, rules::Presence::Disconnected);
        Log::Info("Match " + table->id + ": " + userId + " disconnected");
    }
}

// ---- Inbound ----

void MatchService::OnPublish(const std::string& userId, const std::string& channel,
                             const nlohmann::json& data) {
    const auto name = net::ChannelName::Parse(channel);
    if (!name || name->direction != net::ChannelName::Direction::Server || !data.is_object()) {
        Log::Warning("Match: dropped a publication of " + userId + " on \"" + channel + "\"");
        return;
    }
    try {
        if (name->scope == net::ChannelName::Scope::User) {
            if (name->id != userId) {
                Log::Warning("Match: " + userId + " published on another user's channel; dropped");
                return;
            }
            OnUserChannel(userId, data);
        } else {
            OnRoomChannel(userId, name->id, data);
        }
    } catch (const storage::DatabaseError& error) {
        // A failed transaction changed nothing; the event is lost but the server keeps running.
        Log::Error(std::string("Match: storage failed while handling an event of ") + userId + ": " +
                   error.what());
    }
}

void MatchService::OnUserChannel(const std::string& userId, const nlohmann::json& data) {
    const auto event = data.find("event");
    if (event == data.end() || !event->is_number_integer()) {
        Log::Warning("Match: a user-channel publication of " + userId + " without an event code; dropped");
        return;
    }
    // A body that names a user names the sender.
    for (const char* key : {"userId", "userid"}) {
        const auto named = data.find(key);
        if (named != data.end() && (!named->is_string() || named->get_ref<const std::string&>() != userId)) {
            Log::Warning("Match: " + userId + " sent an event naming another user; dropped");
            return;
        }
    }
    switch (event->get<int>()) {
    case kWelcome:
        Welcome(userId);
        break;
    case kFindRoom:
        FindRoom(userId, Text(data, "roomType"));
        break;
    case kValidCards:
        SendValidCards(userId, Text(data, "roomId"));
        break;
    case kLeaveUser:
        Leave(userId, Text(data, "roomId"));
        break;
    case kReplay:
        Replay(userId, Text(data, "roomId"));
        break;
    default:
        Log::Warning("Match: unknown user-channel event " + event->dump() + " from " + userId);
    }
}

void MatchService::OnRoomChannel(const std::string& userId, const std::string& roomId,
                                 const nlohmann::json& data) {
    if (!IsSeated(userId, roomId)) {
        Log::Warning("Match: " + userId + " published in room " + roomId + " without a seat there; dropped");
        return;
    }
    const auto named = data.find("userId");
    if (named != data.end() && (!named->is_string() || named->get_ref<const std::string&>() != userId)) {
        Log::Warning("Match: " + userId + " sent a room event naming another user; dropped");
        return;
    }
    const auto event = data.find("event");
    const int code = event != data.end() && event->is_number_integer() ? event->get<int>() : -1;
    switch (code) {
    case kPlay:
        Play(userId, roomId, data);
        break;
    case kSayHello:
        SayHello(userId, roomId, false);
        break;
    case kSayHelloReconnect:
        SayHello(userId, roomId, true);
        break;
    default:
        Log::Warning("Match: unknown room event " + (event != data.end() ? event->dump() : "none") +
                     " from " + userId);
    }
}

// ---- Lobby side ----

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
    if (static_cast<int>(table->seats.size()) >= room->seats) {
        table->fillTimer.Cancel();
        FillWithBots(table->id);
    }
}

MatchService::Table& MatchService::OpenTable(const api::RoomRule& room) {
    auto table = std::make_unique<Table>();
    table->id = "t" + _idPrefix + std::to_string(++_tableCounter);
    table->room = &room;
    table->seed = _random.Next();
    _economy.Store().CreateGame(table->id, room.type, room.currency, room.stake, _economy.NowMs());
    const std::string id = table->id;
    table->fillTimer = _scheduler.Schedule(_settings.botFillDelay, [this, id] { FillWithBots(id); });
    Table& ref = *table;
    _tables.emplace(id, std::move(table));
    return ref;
}

void MatchService::FillWithBots(const std::string& tableId) {
    Table* table = FindTable(tableId);
    if (!table || table->state != Table::State::Waiting) {
        return;
    }
    int aroundLevel = 1;
    for (const Seat& seat : table->seats) {
        aroundLevel = std::max(aroundLevel, seat.info.level);
    }
    {
        storage::Transaction tx(_economy.Store().Db());
        while (static_cast<int>(table->seats.size()) < table->room->seats) {
            Seat seat;
            seat.id = "bot" + std::to_string(++_botCounter) + "_" + table->id;
            seat.isBot = true;
            seat.hello = true;
            seat.bot = std::make_unique<bots::Bot>(_settings.botLevel, _random.Next());
            seat.info = BotInfo(seat.id, aroundLevel);
            _economy.PayBotStake(table->id, seat.id, *table->room);
            table->seats.push_back(std::move(seat));
        }
        tx.Commit();
    }
    table->state = Table::State::Dealing;
    if (std::all_of(table->seats.begin(), table->seats.end(), [](const Seat& seat) { return seat.hello; })) {
        StartGame(tableId);
    } else {
        table->helloTimer =
            _scheduler.Schedule(_settings.helloTimeout, [this, tableId] { StartGame(tableId); });
    }
}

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
    if (!SeatOf(userId).first) {
        // Refused (short of gold, or the level): the replay pop-up has closed, so the player goes to the
        // lobby.
        ForceLeave(userId);
    }
}

void MatchService::Leave(const std::string& userId, const std::string& roomId) {
    auto [table, seat] = SeatOf(userId);
    if (table && (roomId.empty() || roomId == table->id)) {
        Seat& s = table->seats[static_cast<std::size_t>(seat)];
        if (table->state != Table::State::Playing) {
            _economy.RefundStake(table->id, userId);
            table->seats.erase(table->seats.begin() + seat);
            _roomOfUser.erase(userId);
            _outbox.RemoveUserFromRoom(userId, table->id);
            Log::Info("Match " + table->id + ": " + userId + " left before the deal; stake refunded");
            if (!HasActivePerson(*table)) {
                AbandonWaitingTable(*table);
            } else if (table->state == Table::State::Dealing) {
                // The seat is free again but the table is already dealing: a bot takes it.
                table->state = Table::State::Waiting;
                FillWithBots(table->id);
            }
        } else if (s.finished) {
            Unseat(*table, userId);
        } else {
            _economy.ForfeitStake(table->id, userId);
            s.left = true;
            s.bot = std::make_unique<bots::Bot>(_settings.botLevel, _random.Next());
            table->game->SetPresence(seat, rules::Presence::LeftGame);
            _roomOfUser.erase(userId);
            _outbox.RemoveUserFromRoom(userId, table->id);
            Log::Info("Match " + table->id + ": " + userId + " left the game; a bot plays the seat");
            const auto turn = table->game->CurrentTurn();
            if (turn && (turn->nextUser == seat || !HasActivePerson(*table))) {
                ScheduleTurn(*table);
            }
        }
    }
    ForceLeave(userId);
}

void MatchService::Unseat(Table& table, const std::string& userId) {
    for (Seat& seat : table.seats) {
        if (!seat.isBot && seat.id == userId) {
            seat.left = true;
        }
    }
    _roomOfUser.erase(userId);
    _outbox.RemoveUserFromRoom(userId, table.id);
}

void MatchService::AbandonWaitingTable(Table& table) {
    const std::string id = table.id;
    {
        storage::Transaction tx(_economy.Store().Db());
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

// ---- The game ----

void MatchService::StartGame(const std::string& tableId) {
    Table* table = FindTable(tableId);
    if (!table || table->state != Table::State::Dealing) {
        return;
    }
    std::vector<std::string> ids;
    for (const Seat& seat : table->seats) {
        ids.push_back(seat.id);
    }
    rules::GameOptions options;
    options.turnTimeoutMs = _settings.turnTimeoutMs;
    table->game = rules::Game::Create(table->seed, ids, options);
    table->state = Table::State::Playing;
    _economy.Store().SetGameState(tableId, "running", _economy.NowMs());
    rules::Game& game = *table->game;
    for (std::size_t i = 0; i < table->seats.size(); ++i) {
        const Seat& seat = table->seats[i];
        if (!seat.isBot && (!_connected.contains(seat.id) || !seat.hello)) {
            game.SetPresence(static_cast<int>(i), rules::Presence::Disconnected);
        }
    }

    const rules::DeckState deal = game.InitialDeal();
    cardroom::net::StartGameBody start;
    start.deckData.deckCount = deal.deckCount;
    start.deckData.trump = deal.trumpInDeck ? deal.trump.Code() : std::string();
    start.deckData.trumpSuit = static_cast<wire::CardSuit>(deal.trumpSuit);
    std::vector<wire::DeckDataUser> users;
    for (const rules::SeatDraw& draw : deal.draws) {
        users.emplace_back(static_cast<std::int32_t>(draw.cards.size()), draw.totalCardsCount,
                           game.SeatId(draw.seat));
    }
    start.deckData.users = std::move(users);
    if (const auto turn = game.CurrentTurn()) {
        std::vector<std::string> attackers;
        for (const int seat : turn->attackers) {
            attackers.push_back(game.SeatId(seat));
        }
        start.nextUserData =
            wire::NextUserData(game.SeatId(turn->nextUser), std::move(attackers), game.SeatId(turn->defender),
                               static_cast<float>(turn->timeoutMs));
    }
    for (const Seat& seat : table->seats) {
        start.usersInfo.push_back(seat.info);
    }
    start.roomId = tableId;
    start.roomType = table->room->type;
    _outbox.SendToRoom(tableId, Payload(start, WebsocketHandlingEvents::OpenFirstCard));
    for (std::size_t i = 0; i < table->seats.size(); ++i) {
        if (table->seats[i].isBot) {
            continue;
        }
        cardroom::net::GetCardsBody cards;
        cards.cards = Codes(game.Hand(static_cast<int>(i)));
        cards.newCards = cards.cards;
        _outbox.SendToUser(table->seats[i].id, Payload(cards, WebsocketHandlingEvents::GetCards));
    }
    Log::Info("Match " + tableId + ": dealt (" + table->room->type + ", seed " + std::to_string(table->seed) +
              ")");
    ScheduleTurn(*table);
}

void MatchService::ScheduleTurn(Table& table) {
    table.turnTimer.Cancel();
    const auto turn = table.game ? table.game->CurrentTurn() : std::nullopt;
    if (!turn) {
        return;
    }
    const int actionIndex = table.game->ActionIndex();
    const std::string id = table.id;
    if (IsBotControlled(table, turn->nextUser)) {
        std::chrono::milliseconds think{0};
        // With no person left at the table nobody watches: the bots finish the game at once.
        if (HasActivePerson(table) && _settings.botThinkMax > std::chrono::milliseconds::zero()) {
            const auto spread =
                std::max<std::int64_t>(0, (_settings.botThinkMax - _settings.botThinkMin).count());
            think = _settings.botThinkMin + std::chrono::milliseconds(static_cast<std::int64_t>(
                                                _random.Below(static_cast<std::uint64_t>(spread) + 1)));
        }
        table.turnTimer =
            _scheduler.Schedule(think, [this, id, actionIndex] { PlayFor(id, actionIndex, false); });
    } else {
        const auto wait = std::chrono::milliseconds(turn->timeoutMs) + _settings.turnGrace;
        table.turnDeadline = _scheduler.Now() + std::chrono::milliseconds(turn->timeoutMs);
        table.turnTimer =
            _scheduler.Schedule(wait, [this, id, actionIndex] { PlayFor(id, actionIndex, true); });
    }
}

void MatchService::PlayFor(const std::string& tableId, int actionIndex, bool timedOut) {
    Table* table = FindTable(tableId);
    if (!table || !table->game || table->game->ActionIndex() != actionIndex) {
        return;
    }
    const auto turn = table->game->CurrentTurn();
    if (!turn) {
        return;
    }
    Seat& seat = table->seats[static_cast<std::size_t>(turn->nextUser)];
    std::optional<rules::Move> move;
    if (seat.bot && IsBotControlled(*table, turn->nextUser)) {
        move = seat.bot->ChooseMove(table->game->ViewFor(turn->nextUser));
    } else {
        move = table->game->DefaultMove(turn->nextUser);
        if (timedOut && ++seat.missedTurns >= _settings.maxMissedTurns && !seat.autoplay) {
            Log::Info("Match " + tableId + ": " + seat.id + " missed " + std::to_string(seat.missedTurns) +
                      " turns; a bot plays for him until he is back");
            seat.autoplay = true;
            if (!seat.bot) {
                seat.bot = std::make_unique<bots::Bot>(_settings.botLevel, _random.Next());
            }
        }
    }
    if (move) {
        Apply(*table, *move, std::nullopt);
    }
}

void MatchService::Play(const std::string& userId, const std::string& roomId, const nlohmann::json& data) {
    Table* table = FindTable(roomId);
    auto [seated, seat] = SeatOf(userId);
    if (!table || seated != table || !table->game || table->state != Table::State::Playing) {
        Log::Warning("Match: a move of " + userId + " in " + roomId + " outside a running game; dropped");
        return;
    }
    const auto type = data.find("type");
    if (type == data.end() || !type->is_number_integer()) {
        Log::Warning("Match " + roomId + ": a move of " + userId + " without a type; refused");
        SendReconnectState(*table, seat);
        return;
    }
    const auto parsed =
        rules::ParseMove(seat, type->get<std::int32_t>(), Text(data, "card"), Text(data, "target"));
    if (const auto* error = std::get_if<rules::MoveError>(&parsed)) {
        Log::Warning("Match " + roomId + ": refused a move of " + userId + ": " +
                     std::string(rules::MoveErrorText(*error)));
        SendReconnectState(*table, seat);
        return;
    }
    Resume(*table, seat);
    Apply(*table, std::get<rules::Move>(parsed), userId);
}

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
    played.playedCardData = wire::PlayedCardData(moverId, IsBotControlled(table, move.player),
                                                 static_cast<wire::PlayedCardType>(move.type),
                                                 move.card ? move.card->Code() : std::string());
    played.turnData = TurnData(outcome.table);
    played.deckData.deckCount = outcome.deck.deckCount;
    played.deckData.trump = outcome.deck.trumpInDeck ? outcome.deck.trump.Code() : std::string();
    played.deckData.trumpSuit = static_cast<wire::CardSuit>(outcome.deck.trumpSuit);
    if (!outcome.deck.draws.empty()) {
        std::vector<wire::DeckDataUser> users;
        for (const rules::SeatDraw& draw : outcome.deck.draws) {
            users.emplace_back(static_cast<std::int32_t>(draw.cards.size()), draw.totalCardsCount,
                               game.SeatId(draw.seat));
        }
        played.deckData.users = std::move(users);
    }
    played.userData.userId = moverId;
    played.userData.status = static_cast<wire::UserStatus>(game.PresenceOf(move.player));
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
        std::vector<std::string> attackers;
        for (const int seat : outcome.next->attackers) {
            attackers.push_back(game.SeatId(seat));
        }
        played.nextUserData = wire::NextUserData(game.SeatId(outcome.next->nextUser), std::move(attackers),
                                                 game.SeatId(outcome.next->defender),
                                                 static_cast<float>(outcome.next->timeoutMs));
    }
    _outbox.SendToRoom(table.id, Payload(played, WebsocketHandlingEvents::PlayedCard));

    // Every person whose hand changed gets the whole hand, with what was just drawn.
    std::map<int, std::vector<rules::Card>> changed;
    if (move.card) {
        changed[move.player];
    }
    for (const rules::SeatDraw& draw : outcome.deck.draws) {
        if (!draw.cards.empty()) {
            changed[draw.seat] = draw.cards;
        }
    }
    if (outcome.roundEnd && outcome.roundEnd->cases == rules::RoundEndCase::Collect) {
        changed[outcome.roundEnd->defender];
    }
    for (const auto& [seat, drawn] : changed) {
        const Seat& s = table.seats[static_cast<std::size_t>(seat)];
        if (s.isBot || s.left) {
            continue;
        }
        cardroom::net::GetCardsBody cards;
        cards.cards = Codes(game.Hand(seat));
        cards.newCards = Codes(drawn);
        _outbox.SendToUser(s.id, Payload(cards, WebsocketHandlingEvents::GetCards));
    }

    if (!outcome.finished.empty()) {
        Settle(table, outcome);
    }
    if (outcome.gameEnded) {
        CloseTable(table.id);
        return;
    }
    ScheduleTurn(table);
}

void MatchService::Settle(Table& table, const rules::MoveOutcome& outcome) {
    const int seatCount = static_cast<int>(table.seats.size());
    std::vector<std::pair<int, api::SeatSettlement>> settled;
    {
        storage::Transaction tx(_economy.Store().Db());
        for (const rules::Finish& finish : outcome.finished) {
            const int sharedBy = static_cast<int>(
                std::count_if(outcome.finished.begin(), outcome.finished.end(),
                              [&](const rules::Finish& other) { return other.position == finish.position; }));
            Seat& seat = table.seats[static_cast<std::size_t>(finish.seat)];
            const bool person = !seat.isBot && !seat.left;
            const auto result = _economy.SettleSeat(
                table.id, seat.id, person ? std::optional<std::string_view>(seat.id) : std::nullopt,
                finish.position, sharedBy, seatCount, *table.room);
            seat.finished = true;
            if (person) {
                settled.emplace_back(finish.seat, result);
            }
        }
        tx.Commit();
    }
    for (const auto& [seatIndex, result] : settled) {
        const Seat& seat = table.seats[static_cast<std::size_t>(seatIndex)];
        cardroom::net::GameEndBody end;
        end.isWinner = result.isWinner;
        end.position = table.game->Position(seatIndex);
        const auto prize = static_cast<std::int32_t>(result.prize);
        if (table.room->currency == storage::Currency::Silver) {
            end.prize.silver = prize;
        } else {
            end.prize.gold = prize;
        }
        end.prize.xp = result.xp;
        _outbox.SendToUser(seat.id, Payload(end, WebsocketHandlingEvents::GameEndData));
        _lastRoom[seat.id] = {table.id, table.room->type};
    }
}

void MatchService::CloseTable(std::string tableId) {
    Table* table = FindTable(tableId);
    if (!table) {
        return;
    }
    _economy.CloseGame(tableId, *table->room);
    for (const Seat& seat : table->seats) {
        if (!seat.isBot && !seat.left) {
            _lastRoom[seat.id] = {tableId, table->room->type};
            auto room = _roomOfUser.find(seat.id);
            if (room != _roomOfUser.end() && room->second == tableId) {
                _roomOfUser.erase(room);
            }
        }
    }
    Log::Info("Match " + tableId + ": game over after " + std::to_string(table->game->ActionIndex()) +
              " moves");
    _tables.erase(tableId);
}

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

nlohmann::json MatchService::ReconnectState(Table& table, int seat) {
    const rules::Game& game = *table.game;
    wire::ReconnectGameStateData data;
    data.userCards = Codes(game.Hand(seat));
    data.validCards = ValidCards(game.ValidCards(seat));
    data.attackCards = TurnData(game.Table());
    const rules::DeckState deck = game.Deck();
    data.trump = deck.trumpInDeck ? deck.trump.Code() : std::string();
    data.trumpSuit = static_cast<wire::CardSuit>(deck.trumpSuit);
    data.deck = deck.deckCount;
    if (const auto turn = game.CurrentTurn()) {
        for (const int attacker : turn->attackers) {
            data.attackers.push_back(game.SeatId(attacker));
        }
        data.defender = game.SeatId(turn->defender);
        data.nextUser = game.SeatId(turn->nextUser);
        float timeout = static_cast<float>(turn->timeoutMs);
        if (!IsBotControlled(table, turn->nextUser)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(table.turnDeadline - _scheduler.Now());
            timeout = static_cast<float>(std::clamp<std::int64_t>(left.count(), 0, turn->timeoutMs));
        }
        data.timeout = timeout;
    }
    data.roomId = table.id;
    for (std::size_t i = 0; i < table.seats.size(); ++i) {
        data.usersInfo.push_back(table.seats[i].info);
        data.users.push_back(table.seats[i].id);
        if (game.PresenceOf(static_cast<int>(i)) == rules::Presence::Connected) {
            data.connectedUsers.push_back(table.seats[i].id);
        }
    }
    cardroom::net::ReconnectGameStateBody body;
    body.data = std::move(data);
    return Payload(body, WebsocketHandlingEvents::ReconnectGameState);
}

session::UserInfo MatchService::PersonInfo(const std::string& userId) {
    session::UserInfo info;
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
        info.rate = info.total > 0 ? info.wins * 100 / info.total : 0;
    }
    return info;
}

session::UserInfo MatchService::BotInfo(const std::string& botId, int aroundLevel) {
    session::UserInfo info;
    info.userId = botId;
    info.isBot = true;
    info.name = kBotNames[_random.Below(std::size(kBotNames))];
    info.username = info.name;
    info.level = std::max(1, aroundLevel - 2 + static_cast<int>(_random.Below(5)));
    info.total = static_cast<int>(_random.Below(400));
    info.wins = info.total / 2;
    info.loses = info.total - info.wins;
    info.rate = info.total > 0 ? info.wins * 100 / info.total : 0;
    return info;
}

} // namespace cardroom::server::match
