// The turn clocks: a bot's think time, a person's turn clock with its grace, the default move when it runs
// out, and the bot that plays for a person who keeps missing turns.

#include "server/match/MatchService.h"

#include "engine/log/Log.h"
#include "server/match/Table.h"
#include "server/match/WireMapping.h"

#include <algorithm>

namespace cardroom::server::match {

using engine::Log;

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

void MatchService::ScheduleTurn(Table& table) {
    table.turnTimer.Cancel();
    const auto turn = table.game ? table.game->CurrentTurn() : std::nullopt;
    if (!turn) {
        return;
    }
    const int actionIndex = table.game->ActionIndex();
    const std::string id = table.id;
    if (IsBotControlled(table, turn->nextUser)) {
        // With no person left at the table nobody watches: the bots finish the game at once.
        const auto think = HasActivePerson(table) ? RandomPause(_settings.botThinkMin, _settings.botThinkMax)
                                                  : std::chrono::milliseconds::zero();
        table.turnTimer =
            _scheduler.Schedule(think, [this, id, actionIndex] { PlayFor(id, actionIndex, false); });
        return;
    }
    table.turnDeadline = _scheduler.Now() + std::chrono::milliseconds(turn->timeoutMs);
    const rules::RoundPhase phase = table.game->Phase();
    if ((phase == rules::RoundPhase::Adding || phase == rules::RoundPhase::AddingToTaker) &&
        table.game->ValidCards(turn->nextUser).empty()) {
        // Asked with nothing to add: the server passes for him after a pause of the kind a person takes, so
        // that neither the asking nor its speed tells the table what he holds.
        const auto pause = RandomPause(_settings.autoPassMin, _settings.autoPassMax);
        table.turnTimer = _scheduler.Schedule(pause, [this, id, actionIndex] { PassFor(id, actionIndex); });
        return;
    }
    const auto wait = std::chrono::milliseconds(turn->timeoutMs) + _settings.turnGrace;
    table.turnTimer = _scheduler.Schedule(wait, [this, id, actionIndex] { PlayFor(id, actionIndex, true); });
}

std::chrono::milliseconds MatchService::RandomPause(std::chrono::milliseconds low,
                                                    std::chrono::milliseconds high) {
    if (high <= std::chrono::milliseconds::zero()) {
        return std::chrono::milliseconds::zero();
    }
    const auto spread = std::max<std::int64_t>(0, (high - low).count());
    return low + std::chrono::milliseconds(
                     static_cast<std::int64_t>(_random.Below(static_cast<std::uint64_t>(spread) + 1)));
}

void MatchService::PassFor(const std::string& tableId, int actionIndex) {
    Table* table = FindTable(tableId);
    if (!table || !table->game || table->game->ActionIndex() != actionIndex) {
        return;
    }
    if (const auto turn = table->game->CurrentTurn()) {
        Apply(*table, rules::Move::Pass(turn->nextUser), std::nullopt);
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

} // namespace cardroom::server::match
