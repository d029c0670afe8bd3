// Settlement: the prize, statistics and experience of every seat the moment its game ends, and the pot's
// rest when the table closes.

#include "server/match/MatchService.h"

#include "engine/log/Log.h"
#include "net/bodies/GameEndBody.h"
#include "server/match/Table.h"
#include "server/match/WireMapping.h"
#include "server/storage/Database.h"

#include <algorithm>

namespace cardroom::server::match {

using cardroom::net::WebsocketHandlingEvents;
using engine::Log;

// Books the result of each seat that a move finished, then tells the people concerned. Apply calls
// Settle after publishing the move and, if the game is over, CloseTable after that, which needs
// the table that Settle reads. All seats finished by one move are settled in one transaction, and
// the messages go out after its commit, so no result is announced before it is stored.
void MatchService::Settle(Table& table, const rules::MoveOutcome& outcome) {
    const int seatCount = static_cast<int>(table.seats.size());
    std::vector<std::pair<int, api::SeatSettlement>> settled;
    {
        storage::StoreTransaction tx(_economy.Store());
        for (const rules::Finish& finish : outcome.finished) {
            // Counts the seat itself: 1 for a place held alone, 2 for each of two seats that
            // finish together in the same position.
            const int sharedBy = static_cast<int>(
                std::count_if(outcome.finished.begin(), outcome.finished.end(),
                              [&](const rules::Finish& other) { return other.position == finish.position; }));
            Seat& seat = table.seats[static_cast<std::size_t>(finish.seat)];
            // A person who left is settled like a bot, without a user id, and gets no GameEnd
            // message.
            const bool person = !seat.isBot && !seat.left;
            const auto result = _economy.SettleSeat(
                table.id, seat.id, person ? std::optional<std::string_view>(seat.id) : std::nullopt,
                finish.position, sharedBy, seatCount, *table.room);
            // From here on FindRoom, Replay and Leave treat the player as free to go, even while
            // the others play on.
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
        // Written when the seat finishes and not just when the table closes, so he can ask for a
        // replay while the game goes on without him.
        _lastRoom[seat.id] = {table.id, table.room->type};
    }
}

// The id is taken by value because Apply passes table.id, which the erase at the end destroys.
void MatchService::CloseTable(std::string tableId) {
    Table* table = FindTable(tableId);
    if (!table) {
        return;
    }
    _economy.CloseGame(tableId, *table->room);
    for (const Seat& seat : table->seats) {
        // Someone who left is skipped: he may have played elsewhere since, and his _lastRoom must
        // not be set back to this table.
        if (!seat.isBot && !seat.left) {
            _lastRoom[seat.id] = {tableId, table->room->type};
            auto room = _roomOfUser.find(seat.id);
            // Removes the entry only if it still names this table, so a seat taken at another one
            // is kept.
            if (room != _roomOfUser.end() && room->second == tableId) {
                _roomOfUser.erase(room);
            }
        }
    }
    Log::Info("Match " + tableId + ": game over after " + std::to_string(table->game->ActionIndex()) +
              " moves");
    _tables.erase(tableId);
}

} // namespace cardroom::server::match
