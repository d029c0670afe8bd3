/*
 * Takes the hub's connection events and publications, finds the player's table and passes each
 * client event to its handler. A publication is first sorted by its channel, then checked for its
 * sender, and only then switched on its event code. Lookups take two steps, from user to room in
 * `_roomOfUser` and from room to table in `_tables`, and either may find nothing. No lock guards
 * these maps, so calls must not overlap; main.cpp keeps the game on one strand.
 */
#include "server/match/MatchService.h"

#include "engine/log/Log.h"
#include "net/bodies/ClientEventCodes.h"
#include "server/match/Table.h"
#include "server/match/WireMapping.h"
#include "server/net/Channels.h"
#include "server/storage/Database.h"

#include <algorithm>

namespace cardroom::server::match {

using cardroom::net::ClientEvent;
using engine::Log;

// A deal source given in the settings wins over the seed, and a seed of 0 counts as none. The xor
// gives `_random` a different starting value from the one the deal source receives, although both
// come from the same seed.
MatchService::MatchService(api::Economy& economy, IMatchOutbox& outbox, net::IScheduler& scheduler,
                           MatchSettings settings)
    : _economy(economy), _outbox(outbox), _scheduler(scheduler), _settings(settings),
      _dealSource(settings.dealSource  ? settings.dealSource
                  : settings.seed != 0 ? SeededDealSource(settings.seed)
                                       : DealSource(SystemDealSecret)),
      _random(settings.seed != 0 ? settings.seed ^ 0xC0FFEE5EEDull : SystemRandom64()) {

    // Runs before any table exists, so the games it closes can only be those left in the store by
    // an earlier run.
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
    // Takes the low 32 bits, lowest digit first: 0x12345678 gives the prefix "87654321".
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

// Finds only a person who still holds a seat; bots and seats marked `left` are skipped. Without
// one the result is a null table and seat -1, so callers must test the table before using the seat
// as an index.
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

// Goes by the two maps alone and, unlike SeatOf, does not look at the seat's `left` flag. The
// hub's seat question and the room channel's check both end here.
bool MatchService::IsSeated(const std::string& userId, const std::string& roomId) const {
    auto room = _roomOfUser.find(userId);
    return room != _roomOfUser.end() && room->second == roomId && FindTable(roomId) != nullptr;
}

// Reports what the map holds without checking that the table still exists.
std::optional<std::string> MatchService::RoomOf(const std::string& userId) const {
    auto room = _roomOfUser.find(userId);
    if (room == _roomOfUser.end()) {
        return std::nullopt;
    }
    return room->second;
}

// The pointer leads into the table itself, so it is valid only as long as that table and its game
// are.
const rules::Game* MatchService::GameOf(const std::string& roomId) const {
    const Table* table = FindTable(roomId);
    return table && table->game ? &*table->game : nullptr;
}

std::size_t MatchService::RunningGameCount() const {
    return static_cast<std::size_t>(std::count_if(_tables.begin(), _tables.end(), [](const auto& entry) {
        return entry.second->state == Table::State::Playing;
    }));
}

// A person who is disconnected or on autoplay still counts; only leaving ends it.
bool MatchService::HasActivePerson(const Table& table) const {
    return std::any_of(table.seats.begin(), table.seats.end(),
                       [](const Seat& seat) { return !seat.isBot && !seat.left; });
}

// The seat must be a valid index, as it is not checked here. A person on autoplay is played for
// like a bot but, unlike one who left, can still be found by SeatOf.
bool MatchService::IsBotControlled(const Table& table, int seat) const {
    const Seat& s = table.seats[static_cast<std::size_t>(seat)];
    return s.isBot || s.left || s.autoplay;
}

// ---- Connections ----

void MatchService::OnUserConnected(const std::string& userId) {
    // Recorded even for a user without a seat; the game's presence is changed only while a game is
    // running.
    _connected[userId] = true;
    auto [table, seat] = SeatOf(userId);
    if (table && table->game && !table->game->IsOver()) {
        table->game->SetPresence(seat, rules::Presence::Connected);
    }
}

// A player whose seat has `finished` set keeps the old presence, even while the others play on.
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
    // Only channels in the server direction are accepted. The body must be a JSON object because
    // the handlers look up its keys by name.
    const auto name = net::ChannelName::Parse(channel);
    if (!name || name->direction != net::ChannelName::Direction::Server || !data.is_object()) {
        Log::Warning("Match: dropped a publication of " + userId + " on \"" + channel + "\"");
        return;
    }
    try {
        if (name->scope == net::ChannelName::Scope::User) {
            // A user channel belongs to the user in its name. Room channels carry no such owner,
            // so OnRoomChannel checks the seat instead.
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
        // Both spellings are checked, and a body with neither passes. The string test comes first
        // because `get_ref` throws on another type.
        const auto named = data.find(key);
        if (named != data.end() && (!named->is_string() || named->get_ref<const std::string&>() != userId)) {
            Log::Warning("Match: " + userId + " sent an event naming another user; dropped");
            return;
        }
    }
    switch (static_cast<ClientEvent>(event->get<std::int32_t>())) {
    case ClientEvent::Welcome:
        Welcome(userId);
        break;
    case ClientEvent::FindRoom:
        FindRoom(userId, TextOf(data, "roomType"));
        break;
    case ClientEvent::ValidCards:
        SendValidCards(userId, TextOf(data, "roomId"));
        break;
    case ClientEvent::LeaveUser:
        Leave(userId, TextOf(data, "roomId"));
        break;
    case ClientEvent::Replay:
        Replay(userId, TextOf(data, "roomId"));
        break;
    default:
        Log::Warning("Match: unknown user-channel event " + event->dump() + " from " + userId);
    }
}

void MatchService::OnRoomChannel(const std::string& userId, const std::string& roomId,
                                 const nlohmann::json& data) {
    // Comes before everything else, so the handlers below run only for a user whose current room
    // is this one.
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
    // `get` is reached only for an integer; a missing or other value becomes -1 instead of
    // throwing. The default branch logs the value received, or "none" when there was none.
    const std::int32_t code =
        event != data.end() && event->is_number_integer() ? event->get<std::int32_t>() : -1;
    switch (static_cast<ClientEvent>(code)) {
    case ClientEvent::Play:
        Play(userId, roomId, data);
        break;
    case ClientEvent::RoomSayHello:
        // Both greetings share one handler; the flag tells it whether the client is coming back.
        SayHello(userId, roomId, false);
        break;
    case ClientEvent::RoomSayHelloReconnect:
        SayHello(userId, roomId, true);
        break;
    default:
        Log::Warning("Match: unknown room event " + (event != data.end() ? event->dump() : "none") +
                     " from " + userId);
    }
}

} // namespace cardroom::server::match
