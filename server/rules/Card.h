#pragma once

// A card of the 36-card deck: ranks 6 to ace in four suits.
//
// Card codes are the scheme shared by the server and the client's deck asset: the rank, then the suit letter.
//   ranks: "6" "7" "8" "9" "10" "J" "Q" "K" "A"
//   suits: "H" hearts, "S" spades, "D" diamonds, "C" clubs
// Examples: "6H", "10S", "JD", "QC", "KH", "AS". Codes are upper case; no code is ever "placeholder" (the
// client keeps that word for its empty swap slot).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cardroom::server::rules {

// The suits with the values the match records carry.
enum class CardSuit : std::int32_t { Hearts = 0, Spades = 1, Diamonds = 2, Clubs = 3 };

enum class Rank : std::uint8_t { Six = 6, Seven, Eight, Nine, Ten, Jack, Queen, King, Ace };

inline constexpr int kSuitCount = 4;
inline constexpr int kRankCount = 9;
inline constexpr int kDeckSize = kSuitCount * kRankCount;

struct Card {
    Rank rank = Rank::Six;
    CardSuit suit = CardSuit::Hearts;

    // 0..35: suit-major (all hearts 6..A, then spades, diamonds, clubs). The order of a fresh deck.
    constexpr int Index() const { return static_cast<int>(suit) * kRankCount + (static_cast<int>(rank) - 6); }
    static constexpr Card FromIndex(int index) {
        return Card{static_cast<Rank>(6 + index % kRankCount), static_cast<CardSuit>(index / kRankCount)};
    }

    std::string Code() const;
    // Parses a card code of the scheme above; anything else (lower case, "placeholder", "1H") is nullopt.
    static std::optional<Card> FromCode(std::string_view code);

    friend constexpr bool operator==(Card, Card) = default;
};

// Whether `defence` beats `attack`: a higher card of the same suit, or any trump on a non-trump.
constexpr bool Beats(Card defence, Card attack, CardSuit trump) {
    if (defence.suit == attack.suit) {
        return defence.rank > attack.rank;
    }
    return defence.suit == trump;
}

// The default ordering of cards by worth for a trump suit: every non-trump below every trump, then by rank.
// "The lowest card" of a hand is the first in this order (ties between suits broken by suit value).
constexpr int Worth(Card card, CardSuit trump) {
    return (card.suit == trump ? 100 : 0) + static_cast<int>(card.rank) * kSuitCount +
           static_cast<int>(card.suit);
}

// The 36 cards in index order.
std::array<Card, kDeckSize> FullDeck();

} // namespace cardroom::server::rules
