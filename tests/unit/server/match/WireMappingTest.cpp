#include "server/match/WireMapping.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace cardroom::server::match {
namespace {

// Every value of the rules' enumerations reaches the record value of the same meaning, and a value outside
// the list is refused instead of travelling as a number nobody reads.
TEST(WireMapping, EachEnumerationMapsByMeaningAndRefusesAnUnknownValue) {
    for (const auto type :
         {rules::PlayedCardType::Attack, rules::PlayedCardType::Defence, rules::PlayedCardType::Swapped,
          rules::PlayedCardType::Take, rules::PlayedCardType::Pass}) {
        EXPECT_EQ(wire::PlayedCardTypeName(ToWire(type)), std::string(rules::PlayedCardTypeName(type)));
    }
    const std::pair<rules::CardSuit, wire::CardSuit> suits[] = {
        {rules::CardSuit::Hearts, wire::CardSuit::Hearts},
        {rules::CardSuit::Spades, wire::CardSuit::Spades},
        {rules::CardSuit::Diamonds, wire::CardSuit::Diamonds},
        {rules::CardSuit::Clubs, wire::CardSuit::Clubs}};
    for (const auto& [suit, expected] : suits) {
        EXPECT_EQ(ToWire(suit), expected);
    }
    EXPECT_EQ(ToWire(rules::Presence::Connected), wire::UserStatus::Connected);
    EXPECT_EQ(ToWire(rules::Presence::Disconnected), wire::UserStatus::Disconnected);
    EXPECT_EQ(ToWire(rules::Presence::LeftGame), wire::UserStatus::LeftGame);

    EXPECT_THROW(ToWire(static_cast<rules::PlayedCardType>(9)), std::logic_error);
    EXPECT_THROW(ToWire(static_cast<rules::CardSuit>(4)), std::logic_error);
    EXPECT_THROW(ToWire(static_cast<rules::Presence>(-1)), std::logic_error);
}

// The colours alternate across the groups and the trump suit is always the last group.
TEST(WireMapping, AHandIsSortedBySuitGroupsWithRisingRanksAndTheTrumpLast) {
    const std::vector<std::string> hand = {"AS", "6H", "KD", "7C", "6S", "QH", "10D", "JC"};
    const std::pair<rules::CardSuit, std::vector<std::string>> cases[] = {
        {rules::CardSuit::Spades, {"6H", "QH", "7C", "JC", "10D", "KD", "6S", "AS"}},
        {rules::CardSuit::Hearts, {"6S", "AS", "10D", "KD", "7C", "JC", "6H", "QH"}},
        {rules::CardSuit::Diamonds, {"6S", "AS", "6H", "QH", "7C", "JC", "10D", "KD"}},
        {rules::CardSuit::Clubs, {"6H", "QH", "6S", "AS", "10D", "KD", "7C", "JC"}},
    };
    std::vector<rules::Card> cards;
    for (const std::string& code : hand) {
        cards.push_back(*rules::Card::FromCode(code));
    }
    for (const auto& [trump, expected] : cases) {
        EXPECT_EQ(HandCodes(cards, trump), expected) << static_cast<int>(trump);
    }
    EXPECT_TRUE(HandCodes({}, rules::CardSuit::Clubs).empty());
}

} // namespace
} // namespace cardroom::server::match
