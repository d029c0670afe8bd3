#include "server/bots/Bot.h"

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

// The player who defends this round.
rules::Seat DefenderOf(const PlayerView& view) {
    return view.turn->defender;
}

// The chance that the defender holds a card that beats `card`, from what the viewer can know: a publicly
// known card of the defender that beats it makes it certain; otherwise each unseen beater lies in the
// defender's hand with the defender's share of the unseen cards.
double BeatChance(Card card, const PlayerView& view) {
    const rules::Seat defender = DefenderOf(view);
    const CardSet known = view.knownCards[defender];
    for (const Card c : known.Cards()) {
        if (rules::Beats(c, card, view.trumpSuit)) {
            return 1.0;
        }
    }
    const CardSet unseen = view.Unseen();
    const int unseenCount = unseen.Count();
    if (unseenCount == 0) {
        return 0.0;
    }
    int beaters = 0;
    for (const Card c : unseen.Cards()) {
        beaters += rules::Beats(c, card, view.trumpSuit) ? 1 : 0;
    }
    const int hidden = std::max(0, view.handSizes[defender] - known.Count());
    const double share = std::min(1.0, static_cast<double>(hidden) / unseenCount);
    return 1.0 - std::pow(1.0 - share, beaters);
}

// Cards of this rank that the viewer has not seen: what another player could still hold.
int UnseenOfRank(Rank rank, const PlayerView& view) {
    int count = 0;
    for (const Card c : view.Unseen().Cards()) {
        count += c.rank == rank ? 1 : 0;
    }
    return count;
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

Bot::Bot(BotLevel level, std::uint64_t seed) : _level(level), _random(seed) {
}

Move Bot::ChooseMove(const PlayerView& view) {
    if (!view.IsMyTurn() || (view.playable.empty() && !view.canPass && !view.canTake)) {
        // Nothing to choose from: a pass, which the game refuses as out of turn.
        return Move::Pass(view.seat);
    }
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
    if (_level == BotLevel::Easy) {
        if (_random.Chance(0.5)) {
            return Move::Attack(view.seat, options[_random.Below(options.size())].card);
        }
    }
    const PlayableCard* best = nullptr;
    double bestScore = std::numeric_limits<double>::max();
    const bool endgame = view.deckCount == 0;
    for (const PlayableCard& option : options) {
        const Card card = option.card;
        double score = Value(card, view);
        if (_level != BotLevel::Easy && !IsTrump(card, view)) {
            // A rank held twice can follow itself onto the table.
            score -= 1.5 * (CountRank(view.hand, card.rank) - 1);
        }
        if (_level == BotLevel::Hard) {
            // Fewer copies of the rank elsewhere: less chance that the defender passes it on.
            score += 0.4 * UnseenOfRank(card.rank, view);
            if (endgame) {
                // Without a deck every card shed counts: lead with what the defender cannot beat.
                score -= 6.0 * (1.0 - BeatChance(card, view));
            }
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
    if (_level == BotLevel::Easy) {
        if (_random.Chance(0.5)) {
            return Move::Pass(view.seat);
        }
        return Move::Attack(view.seat, view.playable[_random.Below(view.playable.size())].card);
    }

    // While cards are still to be drawn, keep trumps and high cards (hard keeps only its aces, and only while
    // the deck is thick); once the deck is gone every card shed counts.
    int maxValue = toTaker ? 6 : (view.deckCount > 8 ? 5 : 7);
    if (_level == BotLevel::Hard) {
        maxValue = !toTaker && view.deckCount > 8 ? 7 : 8;
    }
    std::vector<const PlayableCard*> candidates;
    for (const PlayableCard& option : view.playable) {
        const Card card = option.card;
        const bool trump = IsTrump(card, view);
        if (view.deckCount > 0) {
            if (trump || Value(card, view) > maxValue) {
                continue;
            }
        } else if (trump && _level == BotLevel::Normal && !toTaker && RankValue(card) > 4) {
            continue;
        }
        candidates.push_back(&option);
    }
    if (candidates.empty()) {
        return Move::Pass(view.seat);
    }
    if (_level == BotLevel::Normal || toTaker) {
        return Move::Attack(view.seat, Cheapest(candidates, view)->card);
    }
    // Hard: of the cards worth adding, the one the defender is least likely to beat, cheaper cards first.
    const PlayableCard* best = nullptr;
    double bestScore = std::numeric_limits<double>::max();
    for (const PlayableCard* option : candidates) {
        const double score = Value(option->card, view) + 5.0 * BeatChance(option->card, view);
        if (score < bestScore) {
            bestScore = score;
            best = option;
        }
    }
    return Move::Attack(view.seat, best->card);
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

    if (_level == BotLevel::Easy) {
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

} // namespace cardroom::server::bots
