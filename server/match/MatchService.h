#pragma once

#include "server/api/Economy.h"
#include "server/bots/Bot.h"
#include "server/match/MatchOutbox.h"
#include "server/match/MatchSettings.h"
#include "server/net/Scheduler.h"
#include "server/rules/Game.h"
#include "match/records/UserInfo.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom::server::match {

// Matchmaking, tables and the match flow: it seats players at tables of a room type, fills the free seats
// with bots, deals when every person has greeted the room, turns each accepted move of the rules engine into
// the publications the clients read, plays the bots' and the timed-out players' moves, settles every
// finishing seat with the economy, and lets players leave, replay and come back after a dropped connection.
//
// Inbound events arrive through OnPublish (a publication that passed the hub's access rules); outbound ones
// leave through IMatchOutbox; every wait runs on the IScheduler. All of it happens on the server's one
// thread.
class MatchService {
public:
    // Refunds the stakes of games that never finished (the server stopped) before any table opens.
    MatchService(api::Economy& economy, IMatchOutbox& outbox, net::IScheduler& scheduler,
                 MatchSettings settings);
    ~MatchService();
    MatchService(const MatchService&) = delete;
    MatchService& operator=(const MatchService&) = delete;

    // The user's first socket connected / the user's last socket closed.
    void OnUserConnected(const std::string& userId);
    void OnUserDisconnected(const std::string& userId);
    // A publication of `userId` on a "_server" channel (`channel` is its full name).
    void OnPublish(const std::string& userId, const std::string& channel, const nlohmann::json& data);
    // Whether the user holds a seat in the room (may use its channels).
    bool IsSeated(const std::string& userId, const std::string& roomId) const;

    // For tests and the load report.
    std::optional<std::string> RoomOf(const std::string& userId) const;
    const rules::Game* GameOf(const std::string& roomId) const;
    std::size_t TableCount() const { return _tables.size(); }
    std::size_t RunningGameCount() const;

private:
    struct Seat;
    struct Table;

    void OnUserChannel(const std::string& userId, const nlohmann::json& data);
    void OnRoomChannel(const std::string& userId, const std::string& roomId, const nlohmann::json& data);

    void Welcome(const std::string& userId);
    void FindRoom(const std::string& userId, const std::string& roomType);
    void Replay(const std::string& userId, const std::string& roomId);
    void Leave(const std::string& userId, const std::string& roomId);
    void SendValidCards(const std::string& userId, const std::string& roomId);
    void SayHello(const std::string& userId, const std::string& roomId, bool reconnect);
    void Play(const std::string& userId, const std::string& roomId, const nlohmann::json& data);

    void AllowPlay(const std::string& userId, bool allowed, std::string_view roomType,
                   api::EntryRefusal message);
    void ForceLeave(const std::string& userId);
    Table& OpenTable(const api::RoomRule& room);
    void FillWithBots(const std::string& tableId);
    void StartGame(const std::string& tableId);
    void ScheduleTurn(Table& table);
    void PlayFor(const std::string& tableId, int actionIndex, bool timedOut);
    // The person asked to add a card holds none he could add: a pass, as he would make it.
    void PassFor(const std::string& tableId, int actionIndex);
    std::chrono::milliseconds RandomPause(std::chrono::milliseconds low, std::chrono::milliseconds high);
    void Apply(Table& table, const rules::Move& move, std::optional<std::string> fromUser);
    void Settle(Table& table, const rules::MoveOutcome& outcome);
    void CloseTable(std::string tableId);
    void AbandonWaitingTable(Table& table);
    void Unseat(Table& table, const std::string& userId);

    void SendReconnectState(Table& table, int seat);
    nlohmann::json ReconnectState(Table& table, int seat);
    cardroom::match::UserInfo PersonInfo(const std::string& userId);
    cardroom::match::UserInfo BotInfo(const std::string& botId, int aroundLevel, const Table& table);

    Table* FindTable(const std::string& tableId);
    const Table* FindTable(const std::string& tableId) const;
    // The table where the user holds a seat, and the seat's index.
    std::pair<Table*, int> SeatOf(const std::string& userId);
    bool HasActivePerson(const Table& table) const;
    bool IsBotControlled(const Table& table, int seat) const;
    // The person acted: his own clock again, and no bot for him.
    void Resume(Table& table, int seat);

    api::Economy& _economy;
    IMatchOutbox& _outbox;
    net::IScheduler& _scheduler;
    MatchSettings _settings;
    DealSource _dealSource;
    // Room ids, bot names, bot seeds and think times: nothing here is drawn from a deal's source.
    rules::Random _random;
    std::uint64_t _tableCounter = 0;
    std::uint64_t _botCounter = 0;
    std::string _idPrefix;
    std::map<std::string, std::unique_ptr<Table>, std::less<>> _tables;
    std::map<std::string, std::string, std::less<>> _roomOfUser; // a user's current table
    // The last room a user's game ended in, and its type (the replay request names it).
    std::map<std::string, std::pair<std::string, std::string>, std::less<>> _lastRoom;
    std::map<std::string, bool, std::less<>> _connected;
};

} // namespace cardroom::server::match
