#include "server/bots/Bot.h"

#include "server/rules/Game.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace cardroom::server::bots {

using rules::Card;
using rules::CardSet;
using rules::Move;
using rules::PlayableCard;
using rules::PlayerView;
using rules::Rank;
using rules::RoundPhase;

namespace {

int RankValue(Card card) {
    return static_cast<int>(card.rank) - 6;
}

// What a card is worth keeping: non-trumps 0..8 by rank, trumps 10..18.
int Value(Card card, const PlayerView& view) {
    return RankValue(card) + (card.suit == view.trumpSuit ? 10 : 0);
}

bool IsTrump(Card card, const PlayerView& view) {
    return card.suit == view.trumpSuit;
}

int CountRank(const std::vector<Card>& hand, Rank rank) {
    return static_cast<int>(
        std::count_if(hand.begin(), hand.end(), [rank](Card c) { return c.rank == rank; }));
}

// How the defender could beat every unbeaten card: the cheapest beater for each, the most valuable attack
// card first. Empty steps if some card cannot be beaten.
struct DefencePlan {
    bool feasible = true;
    int cost = 0;
    int trumpsUsed = 0;
    int highestTrump = -1;
    std::vector<std::pair<Card, Card>> steps; // (attack card, defence card)
};

DefencePlan PlanDefence(const PlayerView& view) {
    DefencePlan plan;
    std::vector<Card> unbeaten;
    for (const rules::TableCard& pair : view.table) {
        if (!pair.defendedBy) {
            unbeaten.push_back(pair.card);
        }
    }
    std::sort(unbeaten.begin(), unbeaten.end(),
              [&view](Card a, Card b) { return Value(a, view) > Value(b, view); });
    std::vector<Card> available = view.hand;
    for (const Card attack : unbeaten) {
        auto best = available.end();
        for (auto it = available.begin(); it != available.end(); ++it) {
            if (rules::Beats(*it, attack, view.trumpSuit) &&
                (best == available.end() || Value(*it, view) < Value(*best, view))) {
                best = it;
            }
        }
        if (best == available.end()) {
            plan.feasible = false;
            return plan;
        }
        plan.steps.emplace_back(attack, *best);
        plan.cost += Value(*best, view);
        if (IsTrump(*best, view)) {
            ++plan.trumpsUsed;
            plan.highestTrump = std::max(plan.highestTrump, RankValue(*best));
        }
        available.erase(best);
    }
    return plan;
}

const PlayableCard* Cheapest(const std::vector<const PlayableCard*>& options, const PlayerView& view) {
    const PlayableCard* best = nullptr;
    for (const PlayableCard* option : options) {
        if (!best || Value(option->card, view) < Value(best->card, view)) {
            best = option;
        }
    }
    return best;
}

} // namespace

std::string_view BotLevelName(BotLevel level) {
    switch (level) {
    case BotLevel::Easy:
        return "easy";
    case BotLevel::Normal:
        return "normal";
    case BotLevel::Hard:
        return "hard";
    }
    return "normal";
}

std::optional<BotLevel> ParseBotLevel(std::string_view name) {
    for (const BotLevel level : {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard}) {
        if (BotLevelName(level) == name) {
            return level;
        }
    }
    return std::nullopt;
}

Bot::Bot(BotLevel level, std::uint64_t seed, int lookAhead)
    : _level(level), _random(seed), _lookAhead(std::max(1, lookAhead)) {
}

bool Bot::Careless() {
    // A beginner: often the move a sensible player makes, now and then one on a whim.
    return _level == BotLevel::Easy && _random.Chance(kEasyCarelessShare);
}

Move Bot::ChooseMove(const PlayerView& view) {
    if (!view.IsMyTurn() || (view.playable.empty() && !view.canPass && !view.canTake)) {
        // Nothing to choose from: a pass, which the game refuses as out of turn.
        return Move::Pass(view.seat);
    }
    if (_level == BotLevel::Hard) {
        return Search(view);
    }
    return Heuristic(view);
}

Move Bot::Heuristic(const PlayerView& view) {
    switch (view.phase) {
    case RoundPhase::Opening:
        return Open(view);
    case RoundPhase::Adding:
    case RoundPhase::AddingToTaker:
        return Add(view);
    case RoundPhase::Defending:
        return Defend(view);
    case RoundPhase::GameOver:
        break;
    }
    return Move::Pass(view.seat);
}

Move Bot::Open(const PlayerView& view) {
    const auto& options = view.playable;
    if (Careless()) {
        return Move::Attack(view.seat, options[_random.Below(options.size())].card);
    }
    const PlayableCard* best = nullptr;
    double bestScore = std::numeric_limits<double>::max();
    for (const PlayableCard& option : options) {
        const Card card = option.card;
        double score = Value(card, view);
        if (!IsTrump(card, view)) {
            // A rank held twice can follow itself onto the table.
            score -= 1.5 * (CountRank(view.hand, card.rank) - 1);
        }
        if (score < bestScore) {
            bestScore = score;
            best = &option;
        }
    }
    return Move::Attack(view.seat, best->card);
}

Move Bot::Add(const PlayerView& view) {
    if (view.playable.empty()) {
        return Move::Pass(view.seat);
    }
    const bool toTaker = view.phase == RoundPhase::AddingToTaker;
    if (Careless()) {
        if (_random.Chance(0.5)) {
            return Move::Pass(view.seat);
        }
        return Move::Attack(view.seat, view.playable[_random.Below(view.playable.size())].card);
    }

    // While cards are still to be drawn, keep trumps and high cards (a taker gets nothing above a queen);
    // once the deck is gone every card shed counts.
    const int maxValue = toTaker ? 6 : (view.deckCount > 8 ? 5 : 7);
    std::vector<const PlayableCard*> candidates;
    for (const PlayableCard& option : view.playable) {
        const Card card = option.card;
        const bool trump = IsTrump(card, view);
        if (view.deckCount > 0) {
            if (trump || Value(card, view) > maxValue) {
                continue;
            }
        } else if (trump && !toTaker && RankValue(card) > 4) {
            continue;
        }
        candidates.push_back(&option);
    }
    if (candidates.empty()) {
        return Move::Pass(view.seat);
    }
    return Move::Attack(view.seat, Cheapest(candidates, view)->card);
}

Move Bot::Defend(const PlayerView& view) {
    const DefencePlan plan = PlanDefence(view);
    std::vector<const PlayableCard*> swaps;
    for (const PlayableCard& option : view.playable) {
        if (option.canSwap) {
            swaps.push_back(&option);
        }
    }
    const PlayableCard* swap = Cheapest(swaps, view);

    if (Careless()) {
        if (swap && _random.Chance(0.3)) {
            return Move::Swap(view.seat, swap->card);
        }
        std::vector<const PlayableCard*> beaters;
        for (const PlayableCard& option : view.playable) {
            if (!option.targets.empty()) {
                beaters.push_back(&option);
            }
        }
        if (beaters.empty() || _random.Chance(0.2)) {
            return Move::Take(view.seat);
        }
        const PlayableCard* pick = beaters[_random.Below(beaters.size())];
        return Move::Defence(view.seat, pick->card, pick->targets[_random.Below(pick->targets.size())]);
    }

    if (!plan.feasible) {
        if (swap && (!IsTrump(swap->card, view) || view.deckCount == 0)) {
            return Move::Swap(view.seat, swap->card);
        }
        return Move::Take(view.seat);
    }
    if (swap && !IsTrump(swap->card, view) && Value(swap->card, view) <= plan.cost) {
        return Move::Swap(view.seat, swap->card);
    }

    // Defending costs too much when it spends high trumps (or several) while the deck still holds many cards.
    const bool highTrump = plan.highestTrump >= RankValue(Card{Rank::King, view.trumpSuit});
    const bool take = view.deckCount >= 10 && (plan.trumpsUsed >= 2 || highTrump);
    if (take) {
        return Move::Take(view.seat);
    }
    const auto& [attack, defence] = plan.steps.front();
    return Move::Defence(view.seat, defence, attack);
}

namespace {

// Every move open to the acting player, as the view lists them.
std::vector<Move> Options(const PlayerView& view) {
    std::vector<Move> moves;
    for (const PlayableCard& option : view.playable) {
        if (view.phase == RoundPhase::Defending) {
            for (const Card target : option.targets) {
                moves.push_back(Move::Defence(view.seat, option.card, target));
            }
            if (option.canSwap) {
                moves.push_back(Move::Swap(view.seat, option.card));
            }
        } else {
            moves.push_back(Move::Attack(view.seat, option.card));
        }
    }
    if (view.canPass) {
        moves.push_back(Move::Pass(view.seat));
    }
    if (view.canTake) {
        moves.push_back(Move::Take(view.seat));
    }
    return moves;
}

// How well `seat` finished: 1 for first place down to 0 for last (and for a game cut short).
double Result(const rules::Game& game, rules::Seat seat) {
    const int position = game.Position(seat);
    if (position == 0) {
        return game.IsOver() ? 0.0 : 0.5;
    }
    const int others = game.SeatCount() - 1;
    // Ahead of how many: the players who finished behind, and half of those who share the place.
    int behind = 0;
    int shared = 0;
    for (rules::Seat other = 0; other < game.SeatCount(); ++other) {
        if (other == seat) {
            continue;
        }
        const int theirs = game.Position(other);
        if (theirs == 0 || theirs > position) {
            ++behind;
        } else if (theirs == position) {
            ++shared;
        }
    }
    return (behind + 0.5 * shared) / others;
}

} // namespace

std::uint64_t Bot::PositionKey(const PlayerView& view) {
    std::uint64_t key = 0x243F6A8885A308D3ULL;
    const auto mix = [&key](std::uint64_t value) {
        key ^= value + 0x9E3779B97F4A7C15ULL + (key << 6) + (key >> 2);
    };
    mix(CardSet::Of(view.hand).Mask());
    for (const rules::TableCard& pair : view.table) {
        mix(static_cast<std::uint64_t>(pair.card.Index()) * 64 +
            static_cast<std::uint64_t>(pair.defendedBy ? pair.defendedBy->Index() + 1 : 0));
    }
    for (const int size : view.handSizes) {
        mix(static_cast<std::uint64_t>(size));
    }
    mix(static_cast<std::uint64_t>(view.phase));
    mix(static_cast<std::uint64_t>(view.deckCount));
    return key;
}

Move Bot::Search(const PlayerView& view) {
    const std::vector<Move> options = Options(view);
    if (options.size() == 1) {
        return options.front();
    }
    // Enough worlds to tell good options from bad; a fixed number (not a clock) keeps the bot deterministic.
    // With many options fewer worlds each, so that a move never costs more than about _lookAhead games.
    constexpr int kWorlds = 24;
    constexpr int kMaxPlayoutMoves = 600;
    const int worldCount = std::clamp(_lookAhead / static_cast<int>(options.size()), 1, kWorlds);
    std::vector<double> totals(options.size(), 0.0);
    for (int worlds = 0; worlds < worldCount; ++worlds) {
        const rules::Game world = rules::Game::Sample(view, _random);
        const std::uint64_t playoutSeed = _random.Next();
        for (std::size_t i = 0; i < options.size(); ++i) {
            rules::Game game = world;
            if (!game.Play(options[i])) {
                totals[i] -= 1.0; // cannot happen: the option came from the view
                continue;
            }
            // The same players in every option's playout of this world, so that options differ only by
            // themselves.
            std::vector<Bot> players;
            for (rules::Seat seat = 0; seat < game.SeatCount(); ++seat) {
                players.emplace_back(BotLevel::Normal, playoutSeed + static_cast<std::uint64_t>(seat));
            }
            for (int moves = 0; !game.IsOver() && moves < kMaxPlayoutMoves; ++moves) {
                const rules::Seat actor = game.CurrentTurn()->nextUser;
                if (!game.Play(players[static_cast<std::size_t>(actor)].ChooseMove(game.ViewFor(actor)))) {
                    break;
                }
            }
            totals[i] += Result(game, view.seat);
        }
    }
    std::vector<std::size_t> order(options.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&totals](std::size_t a, std::size_t b) { return totals[a] > totals[b]; });
    // Two players who look ahead can chase each other round a loop of takes and passed-on attacks for ever: a
    // position met again gets the second-best option now and then, which breaks the loop.
    if (++_positionsSeen[PositionKey(view)] > 2 && order.size() > 1 && _random.Chance(0.5)) {
        return options[order[1]];
    }
    return options[order.front()];
}

} // namespace cardroom::server::bots
