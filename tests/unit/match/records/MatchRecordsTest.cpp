/*
 * Checks the plain records of a match: equality, hashing, reading from JSON, debug texts and
 * copying. The JSON tests run tables of small payloads and show that an absent, a null and an
 * empty value give the same answer. The text tests compare whole strings, so separators, line
 * breaks and the form of numbers are all fixed by them. The copy tests make sure that a record
 * owns its lists.
 */
#include "match/records/DeckData.h"
#include "match/records/GameEndPrize.h"
#include "match/records/NextUserData.h"
#include "match/records/PlayedCardData.h"
#include "match/records/TurnDataCard.h"
#include "match/records/UserCardData.h"
#include "match/records/ValidCardDataExtensions.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace cardroom::match {
namespace {

using engine::json::Parse;

TEST(TurnDataCard, TwoCardsAreEqualOnlyWhenBothCodesMatch) {
    EXPECT_EQ((TurnDataCard{"h9", "hQ"}), (TurnDataCard{"h9", "hQ"}));
    // An open card and the same card once beaten are different entries, which is how a change of
    // the table shows up in a comparison.
    EXPECT_NE((TurnDataCard{"h9", ""}), (TurnDataCard{"h9", "hQ"}));
    EXPECT_NE((TurnDataCard{"h9", "hQ"}), (TurnDataCard{"s9", "hQ"}));
}

TEST(TurnDataCard, TheHashCombinesBothCodesAndCountsAnEmptyCodeAsZero) {
    const std::hash<std::string> text;
    EXPECT_EQ((TurnDataCard{"h9", "hQ"}).Hash(), (text("h9") * 397) ^ text("hQ"));
    // An empty second code adds zero, and a number xor 0 is itself, so only the product is left.
    // The standard does not promise that an empty string hashes to 0, so the record has to treat
    // it as a case of its own.
    EXPECT_EQ((TurnDataCard{"h9", ""}).Hash(), text("h9") * 397);
    EXPECT_EQ((TurnDataCard{"", ""}).Hash(), 0u);

    // Three entries go in and two are equal, so two remain. The open h9 and the beaten one are
    // kept apart.
    std::unordered_set<TurnDataCard> table{{"h9", ""}, {"h9", "hQ"}, {"h9", "hQ"}};
    EXPECT_EQ(table.size(), 2u);
}

TEST(ValidCardDataExtensions, AnAbsentAndAnEmptyTargetListBothMeanTheCardBeatsNothing) {
    struct Case {
        const char* json;
        bool hasTargets;
        std::size_t count;
        bool swappable;
    };
    // The first three rows differ only in how the empty target list is written: left out, null or
    // []. The rows without canSwap also show that a missing flag reads as false.
    const Case cases[] = {
        {R"({"card":"s9","canSwap":true})", false, 0, true},
        {R"({"card":"s9","targets":null})", false, 0, false},
        {R"({"card":"s9","targets":[]})", false, 0, false},
        {R"({"card":"s9","targets":["h9","h8"]})", true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto card = Parse<ValidCardData>(c.json);
        // Parse can fail and then carries an error, so the result is checked before its value is
        // used.
        ASSERT_TRUE(card) << card.error();
        EXPECT_EQ(ValidCardDataExtensions::HasTargets(card.value()), c.hasTargets);
        EXPECT_EQ(ValidCardDataExtensions::TargetsCount(card.value()), c.count);
        EXPECT_EQ(ValidCardDataExtensions::IsSwappable(card.value()), c.swappable);
    }
}

TEST(GameEndPrize, ASilverOrXpThatIsAbsentNullZeroOrNegativeIsNoReward) {
    struct Case {
        const char* json;
        bool silver;
        bool xp;
    };
    // A reward counts only when it is above zero: -5 silver is none, while 1 xp is already one.
    const Case cases[] = {
        {R"({"gold":900})", false, false},
        {R"({"gold":900,"silver":null,"xp":0})", false, false},
        {R"({"gold":0,"silver":-5,"xp":30})", false, true},
        {R"({"gold":0,"silver":40,"xp":1})", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto prize = Parse<GameEndPrize>(c.json);
        ASSERT_TRUE(prize) << prize.error();
        EXPECT_EQ(prize->HasSilver(), c.silver);
        EXPECT_EQ(prize->HasXp(), c.xp);
    }
}

TEST(MatchRecords, DebugTextsNameEveryField) {
    // The suit is printed as its number, 0 for Hearts here and 3 for Clubs below. Users are parted
    // by line breaks, with none after the last.
    DeckData deck(20, "h6", CardSuit::Hearts, std::vector<DeckDataUser>{{1, 6, "u1"}, {0, 5, "u2"}});
    EXPECT_EQ(deck.ToString(),
              "DeckCount: 20, Trump: h6, Suit:0,\nUsers : NewCards: 1, TotalCards: 6, UserId: "
              "u1\nNewCards: 0, TotalCards: 5, UserId: u2");
    // Without a user list the heading is still printed, with nothing after it.
    EXPECT_EQ(DeckData(0, "", CardSuit::Clubs, std::nullopt).ToString(),
              "DeckCount: 0, Trump: , Suit:3,\nUsers : ");
    EXPECT_EQ(NextUserData("u1", {"u1", "u3"}, "u2", 15000).ToString(),
              "Next User: u1, Attackers: u1,u3, Defender: u2, Timeout: 15000");
    // A whole timeout prints without decimals, as 15000 above, and a fraction keeps its digits.
    // The value 12500.5 is exact in a float, so no rounding can blur the comparison.
    EXPECT_EQ(NextUserData("u1", {}, "u2", 12500.5f).ToString(),
              "Next User: u1, Attackers: , Defender: u2, Timeout: 12500.5");
    EXPECT_EQ(PlayedCardData("u1", true, PlayedCardType::Swapped, "c7").ToString(),
              "UserId: u1, IsBot: True, Type: Swapped, Card: c7");
    // 9 is not a named move, so the text falls back to the number.
    EXPECT_EQ(PlayedCardData("u1", false, static_cast<PlayedCardType>(9), "").ToString(),
              "UserId: u1, IsBot: False, Type: 9, Card: ");
    EXPECT_EQ((TurnDataCard{"h9", "hQ"}).ToString(), "Card: h9, DefendedBy: hQ");
    EXPECT_EQ(UserCardData({"h6", "s9"}, std::vector<std::string>{"s9"}).ToString(), "h6,s9\ns9");
    // The line break after the hand is written even when there are no new cards to follow it.
    EXPECT_EQ(UserCardData({"h6"}, std::nullopt).ToString(), "h6\n");
    EXPECT_EQ(ValidCardData(true, "s9", std::vector<std::string>{"h9", "h8"}).ToString(),
              "Card: s9, Targets: h9:h8, Can  Swap");
    EXPECT_EQ(ValidCardData(false, "s9", std::nullopt).ToString(), "Card: s9, Targets: , Can't Swap");
}

TEST(MatchRecords, CopiesCarryEveryFieldAndStayIndependentOfTheOriginal) {
    ValidCardData original(true, "s9", std::vector<std::string>{"h9"});
    ValidCardData copy(original);
    EXPECT_EQ(copy, original);
    // Growing the original's list to two entries must leave the copy with one. A copy that shared
    // the list would show 2.
    original.targets->push_back("h8");
    EXPECT_EQ(copy.targets->size(), 1u);

    UserCardData hand({"h6", "s9"}, std::vector<std::string>{"s9"});
    UserCardData handCopy(hand);
    EXPECT_EQ(handCopy, hand);
    NextUserData next("u1", {"u1"}, "u2", 100);
    EXPECT_EQ(NextUserData(next), next);
    PlayedCardData played("u1", false, PlayedCardType::Defence, "hQ");
    EXPECT_EQ(PlayedCardData(played), played);
}

TEST(PlayedCardData, OnlyCardLayingMovesNameACard) {
    EXPECT_TRUE(PlayedCardData("u1", false, PlayedCardType::Attack, "h6").HasCard());
    EXPECT_TRUE(PlayedCardData("u1", false, PlayedCardType::Defence, "h7").HasCard());
    EXPECT_TRUE(PlayedCardData("u1", false, PlayedCardType::Swapped, "h6").HasCard());
    // Take and Pass lay nothing on the table, so they are built with an empty code and have no
    // card to show.
    EXPECT_FALSE(PlayedCardData("u1", false, PlayedCardType::Take, "").HasCard());
    EXPECT_FALSE(PlayedCardData("u1", false, PlayedCardType::Pass, "").HasCard());
}

} // namespace
} // namespace cardroom::match
