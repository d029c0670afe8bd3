/*
 * Plays whole games between bots and checks what must hold in each position, whatever the cards.
 * PlayCheckedGame builds a table from a seed, asks the bot on turn for a move, compares it with
 * the lists in the player's view and plays it, then counts the cards. The tests run it over many
 * seeds and replay the recorded outcomes to show that a seed and its moves determine a game.
 * Failures print the seed, which is enough to play the same game again.
 */
#include "server/bots/BotMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace cardroom::server::rules {
namespace {

using bots::Bot;
using bots::BotLevel;

// Tells whether the view offers a move: Pass and Take by their flags, the other types by finding
// an entry for the card that allows that role.
bool IsListed(const Move& move, const std::vector<PlayableCard>& playable, bool canPass, bool canTake) {
    switch (move.type) {
    case PlayedCardType::Pass:
        return canPass;
    case PlayedCardType::Take:
        return canTake;
    default:
        break;
    }
    return std::any_of(playable.begin(), playable.end(), [&move](const PlayableCard& option) {
        if (!move.card || !(option.card == *move.card)) {
            return false;
        }
        switch (move.type) {
        case PlayedCardType::Attack:
            // An attack card is recognised by having neither targets nor a swap. Without the
            // canSwap test, a defender's card that can only be swapped would pass for an attack.
            return option.targets.empty() && !option.canSwap;
        case PlayedCardType::Defence:
            return move.target && std::find(option.targets.begin(), option.targets.end(), *move.target) !=
                                      option.targets.end();
        case PlayedCardType::Swapped:
            return option.canSwap;
        default:
            return false;
        }
    });
}

// Every move the acting player could try: each card in each role on each table card, plus Pass and Take.
std::vector<Move> EveryMove(const Game& game, Seat seat) {
    std::vector<Move> moves = {Move::Pass(seat), Move::Take(seat)};
    for (const Card card : game.Hand(seat)) {
        moves.push_back(Move::Attack(seat, card));
        moves.push_back(Move::Swap(seat, card));
        // An empty table yields no defence moves. With 6 cards in hand and 2 pairs on the table
        // the list has 2 + 6 * (2 + 2) = 26 moves, most of which the rules should refuse.
        for (const TableCard& pair : game.Table()) {
            moves.push_back(Move::Defence(seat, card, pair.card));
        }
    }
    return moves;
}

// Counts the cards in hands, deck, table and discard pile, and collects them in `all`, which the
// caller passes in empty. Both results are needed: one card doubled and another lost still total
// 36, but leave only 35 distinct.
int CardsInPlay(const Game& game, CardSet& all) {
    int total = 0;
    auto add = [&](Card card) {
        all.Add(card);
        ++total;
    };
    for (Seat seat = 0; seat < game.SeatCount(); ++seat) {
        std::for_each(game.Hand(seat).begin(), game.Hand(seat).end(), add);
    }
    for (const Card card : game.DeckCards()) {
        add(card);
    }
    for (const TableCard& pair : game.Table()) {
        add(pair.card);
        if (pair.defendedBy) {
            add(*pair.defendedBy);
        }
    }
    std::for_each(game.DiscardPile().begin(), game.DiscardPile().end(), add);
    return total;
}

// The properties are checked over many bot games: all of them in a plain build, a part of them in the default
// suite of a sanitizer build, whose games run many times slower. The build gives that part as
// CARDROOM_PROPERTY_SHARE (1/share of the games); the environment's CARDROOM_PROPERTY_SHARE overrides it (the
// sanitizer build's "long" test sets 1; tests/unit/server/CMakeLists.txt).
int Shared(int games) {
    int share = 1;
#ifdef CARDROOM_PROPERTY_SHARE
    share = CARDROOM_PROPERTY_SHARE;
#endif
    if (const char* value = std::getenv("CARDROOM_PROPERTY_SHARE")) {
        share = std::stoi(value);
    }
    // The inner max keeps a share of zero or less from dividing by zero or turning the count
    // negative; the outer one keeps at least one game. A share of 16 turns 200 games into 12, a
    // share of 500 into 1.
    return std::max(1, games / std::max(1, share));
}

// A game played to its stop, with what is needed to repeat it: the seat ids, which Game::Create
// takes along with the seed, and the outcome of each accepted move in order.
struct PlayedGame {
    std::vector<std::string> ids;
    std::vector<MoveOutcome> outcomes;
    Game final;
};

// Plays one bot game of mixed levels and checks every move against the rules' own lists.
PlayedGame PlayCheckedGame(std::uint64_t seed, bool crossCheck) {
    // The xor gives the choice of players and levels a seed different from the one handed to
    // Game::Create. Below(5) is 0 to 4, so 2 to 6 players sit down.
    Random random(seed ^ 0x5EEDULL);
    const int players = 2 + static_cast<int>(random.Below(5));
    std::vector<std::string> ids;
    std::vector<Bot> seats;
    for (Seat seat = 0; seat < players; ++seat) {
        ids.push_back("seat" + std::to_string(seat));
        // Every level plays; the hard bot with a short look-ahead, so that ten thousand games stay quick.
        seats.emplace_back(static_cast<BotLevel>(random.Below(3)), bots::BotSeed(seed, seat), 8);
    }
    Game game = Game::Create(seed, ids);
    std::vector<MoveOutcome> outcomes;
    // The cap ends a game that would go on forever; the caller then finds IsOver false and reports
    // the seed.
    while (!game.IsOver() && outcomes.size() < 2000) {
        const Seat actor = game.CurrentTurn()->nextUser;
        for (Seat other = 0; other < players; ++other) {
            if (other != actor) {
                // These refused moves are tried on the real game, not on a copy, so a refusal that
                // changed anything would disturb the play that follows.
                EXPECT_EQ(game.Play(Move::Pass(other)).Error(), MoveError::NotYourTurn);
                EXPECT_EQ(game.Play(Move::Take(other)).Error(), MoveError::NotYourTurn);
                EXPECT_TRUE(game.ValidCards(other).empty());
            }
        }
        const PlayerView view = game.ViewFor(actor);
        if (crossCheck) {
            // Play accepts exactly the listed moves.
            for (const Move& candidate : EveryMove(game, actor)) {
                // Each candidate gets its own copy, because an accepted one changes the position
                // and the rest must be tried from the same one.
                Game copy = game;
                EXPECT_EQ(copy.Play(candidate).Accepted(),
                          IsListed(candidate, view.playable, view.canPass, view.canTake))
                    << "seed " << seed << ": " << Describe(candidate);
            }
        }
        const Move move = seats[actor].ChooseMove(view);
        EXPECT_TRUE(IsListed(move, view.playable, view.canPass, view.canTake))
            << "seed " << seed << ": " << Describe(move);
        const PlayResult result = game.Play(move);
        if (!result) {
            // The ASSERT macros return without a value and so cannot be used in a function that
            // returns a game. ADD_FAILURE with a break stops the loop instead.
            ADD_FAILURE() << "seed " << seed << ": refused " << Describe(move) << ": " << result.Reason();
            break;
        }
        outcomes.push_back(result.Outcome());
        CardSet all;
        const int total = CardsInPlay(game, all);
        if (total != kDeckSize || all.Count() != kDeckSize) {
            ADD_FAILURE() << "seed " << seed << ": " << total << " cards, " << all.Count() << " distinct";
            break;
        }
    }
    return {ids, std::move(outcomes), std::move(game)};
}

// Ten thousand games, the first 300 of them with every possible move tried at every turn.
TEST(GameProperties, BotGamesEndConserveTheCardsAndKeepToTheRules) {
    const int kGames = Shared(10'000);
    // The share applies to both numbers, so the games with every move tried keep their proportion.
    const int crossChecked = Shared(300);
    int rounds = 0;
    for (int i = 0; i < kGames; ++i) {
        const auto seed = static_cast<std::uint64_t>(i) * 7919 + 11;
        const PlayedGame played = PlayCheckedGame(seed, i < crossChecked);
        ASSERT_TRUE(played.final.IsOver()) << "seed " << seed << " did not end";
        ASSERT_TRUE(played.outcomes.back().gameEnded) << "seed " << seed;
        for (const int position : played.final.Positions()) {
            EXPECT_GE(position, 1) << "seed " << seed;
            EXPECT_LE(position, played.final.SeatCount()) << "seed " << seed;
        }
        rounds += played.final.RoundIndex();
        // Expectations inside PlayCheckedGame do not stop this test by themselves. Leaving here
        // keeps the output to the first bad seed.
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    // On average a game must get beyond its first round; otherwise the properties above would have
    // been checked on trivial games.
    EXPECT_GT(rounds, kGames);
}

TEST(GameProperties, AGameReplayedFromItsSeedAndMovesIsReproducedExactly) {
    const auto seeds = static_cast<std::uint64_t>(Shared(200));
    for (std::uint64_t seed = 500; seed < 500 + seeds; ++seed) {
        const PlayedGame played = PlayCheckedGame(seed, false);
        Game replay = Game::Create(seed, played.ids);
        // Compares whole outcomes move by move, so the first difference is reported with its
        // action. Game::Replay below takes the history in one go and must reach the same end.
        for (const MoveOutcome& outcome : played.outcomes) {
            const PlayResult again = replay.Play(outcome.move);
            ASSERT_TRUE(again) << "seed " << seed;
            ASSERT_EQ(again.Outcome(), outcome) << "seed " << seed << " action " << outcome.actionIndex;
        }
        const Game direct = Game::Replay(seed, played.ids, played.final.History());
        EXPECT_EQ(direct.Positions(), played.final.Positions());
        EXPECT_EQ(direct.DiscardPile(), played.final.DiscardPile());
        EXPECT_EQ(direct.History(), played.final.History());
        EXPECT_TRUE(direct.IsOver());
    }
}

TEST(GameProperties, BotGamesAreDeterministicForASeed) {
    const std::vector<BotLevel> levels = {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard, BotLevel::Normal};
    const auto seeds = static_cast<std::uint64_t>(Shared(50));
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
        // The two runs share nothing but the seed and the levels, so a bot choosing by anything
        // else, such as the clock, would make the moves differ.
        const bots::BotGameRecord first = bots::PlayBotGame(seed, levels);
        const bots::BotGameRecord second = bots::PlayBotGame(seed, levels);
        EXPECT_TRUE(first.finished);
        EXPECT_EQ(first.moves, second.moves);
        EXPECT_EQ(first.positions, second.positions);
    }
}

} // namespace
} // namespace cardroom::server::rules
