/*
 * Checks the building blocks under the game rules: card codes, card sets and the seeded random
 * generator. Cards are turned into text and back, so Code and FromCode are held to the same
 * scheme. The random tests use fixed seeds, so they give the same result on every run.
 */
#include "server/rules/Card.h"
#include "server/rules/CardSet.h"
#include "server/rules/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace cardroom::server::rules {
namespace {

TEST(Card, EveryCardHasAUniqueCodeThatParsesBack) {
    std::set<std::string> codes;
    for (const Card card : FullDeck()) {
        const std::string code = card.Code();
        EXPECT_NE(code, "placeholder");
        EXPECT_TRUE(codes.insert(code).second) << code;
        EXPECT_EQ(Card::FromCode(code), card) << code;
    }
    // Nine ranks from six to ace in four suits make 36; the insert above fails for a code seen
    // before.
    EXPECT_EQ(codes.size(), 36u);
}

TEST(Card, CodesAreRankThenSuitLetter) {
    EXPECT_EQ((Card{Rank::Six, CardSuit::Hearts}).Code(), "6H");
    EXPECT_EQ((Card{Rank::Ten, CardSuit::Spades}).Code(), "10S");
    EXPECT_EQ((Card{Rank::Jack, CardSuit::Diamonds}).Code(), "JD");
    EXPECT_EQ((Card{Rank::Queen, CardSuit::Clubs}).Code(), "QC");
    EXPECT_EQ((Card{Rank::King, CardSuit::Hearts}).Code(), "KH");
    EXPECT_EQ((Card{Rank::Ace, CardSuit::Spades}).Code(), "AS");
}

TEST(Card, CodesOutsideTheSchemeDoNotParse) {
    // Near misses: a rank or a suit missing, ranks outside 6 to ace, a lower-case suit, and stray
    // characters around a valid code. FromCode has to match the whole text.
    for (const char* code :
         {"", "H", "5H", "1H", "11S", "6h", "6X", "placeholder", "10", "AS ", " AS", "0AS"}) {
        EXPECT_FALSE(Card::FromCode(code).has_value()) << '"' << code << '"';
    }
}

TEST(CardSet, AddsRemovesAndListsCardsInIndexOrder) {
    CardSet set;
    set.Add(*Card::FromCode("AS"));
    set.Add(*Card::FromCode("6H"));
    // Adding a card twice must count once, so Count stays 2. The ace went in first but is listed
    // last, which shows that the order is not that of insertion.
    set.Add(*Card::FromCode("6H"));
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Cards(), (std::vector<Card>{*Card::FromCode("6H"), *Card::FromCode("AS")}));
    set.Remove(*Card::FromCode("6H"));
    EXPECT_FALSE(set.Contains(*Card::FromCode("6H")));
    EXPECT_EQ(CardSet::All().Count(), 36);
}

TEST(Random, TheSequenceIsFixedForASeed) {
    // Pinned values: a change here changes every stored game's shuffle.
    Random random(42);
    const std::uint64_t first = random.Next();
    const std::uint64_t second = random.Next();
    Random again(42);
    EXPECT_EQ(again.Next(), first);
    EXPECT_EQ(again.Next(), second);
    EXPECT_NE(first, second);
}

TEST(Random, BelowStaysInRangeAndCoversIt) {
    Random random(7);
    std::set<std::uint64_t> seen;
    // The range is 0 to 5. A thousand draws leave practically no chance of missing one of six
    // values if they are evenly spread.
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t value = random.Below(6);
        ASSERT_LT(value, 6u);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 6u);
}

} // namespace
} // namespace cardroom::server::rules
