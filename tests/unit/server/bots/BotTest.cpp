/*
 * Checks which move a bot picks in arranged positions, and that the pick depends on nothing but
 * the view it is given. Each test builds a game with Arrange, plays scripted moves where the
 * position needs them, and hands one seat's view to a fresh Bot with a fixed seed. Scripts and
 * expected moves share one notation: seat, action letter, card and, for a defence, the card it
 * beats.
 */
#include "server/bots/Bot.h"
#include "unit/server/rules/GameScript.h"

#include <gtest/gtest.h>

namespace cardroom::server::bots {
namespace {

using rules::Game;
using rules::Move;
using rules::testing::Arrange;
using rules::testing::M;
using rules::testing::PlayAll;
using rules::testing::Position;

// Twelve cards to draw: trumps (clubs) are worth keeping while they last.
const std::string kThickDeck = "7S 10S JS AS 6D 7D 10D AD 7C 8C JC 9C";

TEST(NormalBot, PlaysTheCheapestSensibleMove) {
    struct Case {
        const char* name;
        Position position;
        std::vector<std::string> before;
        const char* expected;
    };
    // The two cases holding AC differ only in what is left to draw: with twelve cards in the deck
    // the bot takes, with none it spends the ace.
    const Case cases[] = {
        {"opens with the lowest non-trump", {{"6C 7H KS QD", "8H 9H 10H"}, kThickDeck}, {}, "0 A 7H"},
        {"defends with the cheapest card that beats",
         {{"6H 8S", "AH 7H 6C", "QH KH"}, kThickDeck},
         {"0 A 6H"},
         "1 D 7H>6H"},
        {"passes the attack on when that is cheaper",
         {{"6H 8S", "6S 7H 8H", "QH KH JH"}, kThickDeck},
         {"0 A 6H"},
         "1 S 6S"},
        {"takes rather than spend a high trump early",
         {{"6H 8S", "AC KD QS"}, kThickDeck},
         {"0 A 6H"},
         "1 T"},
        {"spends the trump once the deck is gone",
         {{"6H 8S", "AC KD QS"}, "", "9C"},
         {"0 A 6H"},
         "1 D AC>6H"},
        {"adds a low card of a rank on the table",
         {{"6H 6S KH", "7H 8D 9D"}, kThickDeck},
         {"0 A 6H", "1 D 7H>6H"},
         "0 A 6S"},
        {"keeps its trumps rather than add them",
         {{"6H 6C KH", "7H 8D 9D"}, kThickDeck},
         {"0 A 6H", "1 D 7H>6H"},
         "0 P"},
    };
    for (const Case& c : cases) {
        Game game = Arrange(c.position);
        PlayAll(game, c.before);
        // The bot answers for whichever seat is to move once the script has run, so the expected
        // text must name that seat: 0 after an empty script, 1 after "0 A 6H".
        const rules::Seat actor = game.CurrentTurn()->nextUser;
        Bot bot(BotLevel::Normal, 1);
        EXPECT_EQ(bot.ChooseMove(game.ViewFor(actor)), M(c.expected)) << c.name;
    }
}

TEST(Bot, ChoosesFromWhatItMayKnowOnly) {
    // The same view (own hand, table, counts) with different hidden hands elsewhere gives the same move.
    for (const BotLevel level : {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard}) {
        Game one = Arrange({{"6H 9S KD", "7H 8H 10C", "QS JD AH"}, kThickDeck});
        // Seats 1 and 2 swap hands here, three cards each, so the counts seat 0 sees stay equal.
        Game other = Arrange({{"6H 9S KD", "QS JD AH", "7H 8H 10C"}, kThickDeck});
        Bot first(level, 7);
        // Both bots need the same seed, or a random choice could differ without any leak of hidden
        // cards.
        Bot second(level, 7);
        EXPECT_EQ(first.ChooseMove(one.ViewFor(0)), second.ChooseMove(other.ViewFor(0)))
            << BotLevelName(level);
    }
}

TEST(Bot, OutOfTurnItAnswersAPassThatTheGameRefuses) {
    Game game = Arrange({{"6H 9S KD", "7H 8H 10C"}, kThickDeck});
    for (const BotLevel level : {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard}) {
        Bot bot(level, 3);
        // Even a seat that is not to move gets a move back, and it carries that seat's own number.
        EXPECT_EQ(bot.ChooseMove(game.ViewFor(1)), Move::Pass(1));
    }
}

TEST(Bot, LevelNamesRoundTrip) {
    for (const BotLevel level : {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard}) {
        EXPECT_EQ(ParseBotLevel(BotLevelName(level)), level);
    }
    EXPECT_FALSE(ParseBotLevel("expert"));
    EXPECT_EQ(kDefaultBotLevel, BotLevel::Normal);
}

} // namespace
} // namespace cardroom::server::bots
