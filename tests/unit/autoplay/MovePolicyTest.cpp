/*
 * Checks the automatic player: how MovePolicy picks a move from the playable cards, how ServerHand
 * tracks the cards a hand should hold, and how ReadServerMove copes with bad messages. The turn
 * table runs one parameterized test per case and tries each over many seeds, because a choice
 * depends on the seed. The remaining tests stand alone and build their own policy or hand, so no
 * state passes between them.
 */
#include "autoplay/MatchChecks.h"
#include "autoplay/MovePolicy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace cardroom::autoplay {
namespace {

using match::PlayedCardType;
using match::ValidCardData;
using Targets = std::optional<std::vector<std::string>>;

// Every choice over many seeds is one the rules allow: a playable card, a target that card beats, a swap only
// where the card may be swapped; and each kind of move the turn allows is chosen at some seed.
struct TurnCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<ValidCardData> playable;
    bool defending;
    bool newRound;
    // Compared as a whole set: a kind that never comes up fails the case just as a kind too many
    // does.
    std::set<PlayedCardType> expectedKinds;
};

class MovePolicyTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(MovePolicyTurns, ChoosesOnlyWhatTheServerAllowsAndEveryKindOfMoveItAllows) {
    const TurnCase& c = GetParam();
    std::set<PlayedCardType> kinds;
    // Each seed gets a new policy, so what is sampled is the first choice of 400 policies. A kind
    // in expectedKinds must be the first choice of at least one of them.
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        MovePolicy policy(seed);
        const auto move = policy.Choose({c.playable, c.defending, c.newRound});
        ASSERT_TRUE(move.has_value()) << "seed " << seed;
        kinds.insert(move->type);
        // May be end() when the move names no playable card, so the cases below check it before
        // they read through it.
        const auto card = std::find_if(c.playable.begin(), c.playable.end(),
                                       [&](const ValidCardData& entry) { return entry.card == move->card; });
        switch (move->type) {
        case PlayedCardType::Attack:
            EXPECT_FALSE(c.defending);
            EXPECT_NE(card, c.playable.end()) << move->card;
            break;
        case PlayedCardType::Defence:
            // These two are ASSERTs because the next line reads through both the iterator and the
            // optional.
            ASSERT_NE(card, c.playable.end()) << move->card;
            ASSERT_TRUE(card->targets.has_value());
            EXPECT_NE(std::find(card->targets->begin(), card->targets->end(), move->target), card->targets->end());
            break;
        case PlayedCardType::Swapped:
            ASSERT_NE(card, c.playable.end()) << move->card;
            EXPECT_TRUE(card->canSwap);
            break;
        // Passing and taking name no card, so both strings must be empty.
        default:
            EXPECT_TRUE(move->card.empty() && move->target.empty());
        }
    }
    EXPECT_EQ(kinds, c.expectedKinds);
}

// In the defending case h7 beats h6 or c7 and may also be swapped, while d8 beats nothing, so
// Defence, Swapped and Take can all come up. In the last case neither d8 nor c9 has a target or
// may be swapped, which leaves Take alone.
INSTANTIATE_TEST_SUITE_P(
    Turns, MovePolicyTurns,
    ::testing::Values(
        TurnCase{"OpeningARoundAlwaysAttacks", {{false, "h6", {}}, {false, "s9", {}}}, false, true,
                 {PlayedCardType::Attack}},
        TurnCase{"AddingAttacksOrPasses", {{false, "h6", {}}}, false, false,
                 {PlayedCardType::Attack, PlayedCardType::Pass}},
        TurnCase{"DefendingBeatsSwapsOrTakes",
                 {{true, "h7", Targets({"h6", "c7"})}, {false, "sA", Targets({"h6"})}, {false, "d8", Targets({})}},
                 true, false, {PlayedCardType::Defence, PlayedCardType::Swapped, PlayedCardType::Take}},
        TurnCase{"ADefenderWhoCanNeitherBeatNorSwapTakes", {{false, "d8", Targets({})}, {false, "c9", {}}}, true,
                 false, {PlayedCardType::Take}}),
    [](const auto& info) { return std::string(info.param.name); });

// The result is an empty optional and not a Pass, so a caller must test it before use. With one
// card to add, as in AddingAttacksOrPasses, a Pass can be chosen.
TEST(MovePolicy, AnAttackerWithNothingToAddLeavesThePassToTheServer) {
    MovePolicy policy(7);
    EXPECT_FALSE(policy.Choose({{}, false, false}).has_value());
}

TEST(MovePolicy, TheSameSeedMakesTheSameChoices) {
    const std::vector<ValidCardData> playable{{true, "h7", Targets({"h6", "c7"})}, {false, "sA", Targets({"h6"})}};
    MovePolicy first(42);
    MovePolicy second(42);
    // Fifty turns on the same two objects compare the whole sequence of choices, not only the
    // first one after seeding.
    for (int turn = 0; turn < 50; ++turn) {
        EXPECT_EQ(first.Choose({playable, true, false}), second.Choose({playable, true, false}));
    }
}

// A defence needs the second tap when the card has several targets (h8) or could be swapped
// instead (c6); h7, with its single target, does not. A swap needs it only when the card could
// also beat something: c6 yes, s6 no. An attack with h8 needs none despite its two targets, nor
// does dA, which is not among the playable cards.
TEST(MovePolicy, OnlyACardWithAChoiceTakesASecondTap) {
    const std::vector<ValidCardData> playable{{false, "h7", Targets({"h6"})},
                                              {false, "h8", Targets({"h6", "h7"})},
                                              {true, "s6", Targets({})},
                                              {true, "c6", Targets({"h6"})}};
    struct Case {
        PlayedCardType type;
        const char* card;
        bool twoTaps;
    };
    for (const Case& c : {Case{PlayedCardType::Defence, "h7", false}, Case{PlayedCardType::Defence, "h8", true},
                          Case{PlayedCardType::Swapped, "s6", false}, Case{PlayedCardType::Swapped, "c6", true},
                          Case{PlayedCardType::Defence, "c6", true}, Case{PlayedCardType::Attack, "h8", false},
                          Case{PlayedCardType::Defence, "dA", false}}) {
        EXPECT_EQ(MovePolicy::NeedsSecondTap(playable, c.type, c.card), c.twoTaps)
            << match::PlayedCardTypeName(c.type) << " " << c.card;
    }
}

// The order counts in these comparisons: c8, laid and taken back, stands again between h6 and dA.
// The second deal replaces the first outright, so the laying of s7 has no effect on it.
TEST(ServerHand, TheExpectedHandIsTheDealLessTheCardsLaidSinceAndATakenBackLayingCountsNoMore) {
    ServerHand hand;
    EXPECT_FALSE(hand.Known());
    hand.Dealt({"h6", "s7", "c8", "dA"});
    hand.Laid("s7");
    hand.Laid("c8");
    hand.Unlaid("c8");
    EXPECT_EQ(hand.Expected(), (std::vector<std::string>{"h6", "c8", "dA"}));
    hand.Dealt({"h6", "dA", "hK"});
    EXPECT_EQ(hand.Expected(), (std::vector<std::string>{"h6", "dA", "hK"}));
    hand.Forget();
    EXPECT_FALSE(hand.Known());
}

TEST(ReadServerMove, AMessageThatIsNotAnObjectOrHasFieldsOfOtherTypesReadsAsEmpty) {
    EXPECT_FALSE(ReadServerMove("[1,2]").has_value());
    EXPECT_FALSE(ReadServerMove("not json").has_value());
    // The object is read field by field. The actionIndex given as a string falls back to -1, the
    // other mistyped parts leave mover and table empty and deckCount unset, and gameEnded, which
    // has the right type, still comes through as true.
    const auto move = ReadServerMove(R"({"actionIndex":"3","playedCardData":{"userId":5,"type":"x"},"turnData":{"card":"h6"},
                                         "deckData":[],"roundEndData":{"gameEnded":true}})");
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->actionIndex, -1);
    EXPECT_TRUE(move->mover.empty());
    EXPECT_TRUE(move->table.empty());
    EXPECT_FALSE(move->deckCount.has_value());
    EXPECT_TRUE(move->gameEnded);
}

} // namespace
} // namespace cardroom::autoplay
