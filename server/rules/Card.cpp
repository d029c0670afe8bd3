/*
 * Converts cards to and from their text codes and lists the deck. Both directions share the two
 * tables, whose order must match the Rank and CardSuit values.
 */
#include "server/rules/Card.h"

namespace cardroom::server::rules {

namespace {

constexpr std::array<std::string_view, kRankCount> kRankTexts{"6", "7", "8", "9", "10", "J", "Q", "K", "A"};
constexpr std::array<char, kSuitCount> kSuitLetters{'H', 'S', 'D', 'C'};

} // namespace

std::string Card::Code() const {
    // Ranks start at 6, so Ten (10) reads entry 4.
    std::string code{kRankTexts[static_cast<int>(rank) - 6]};
    code += kSuitLetters[static_cast<int>(suit)];
    return code;
}

std::optional<Card> Card::FromCode(std::string_view code) {
    if (code.size() < 2) {
        return std::nullopt;
    }
    // The suit is the last character and the rank all before it, which lets "10S" split into "10"
    // and 'S' despite its extra length.
    const std::string_view rankText = code.substr(0, code.size() - 1);
    const char suitLetter = code.back();
    for (int r = 0; r < kRankCount; ++r) {
        if (kRankTexts[r] != rankText) {
            continue;
        }
        for (int s = 0; s < kSuitCount; ++s) {
            if (kSuitLetters[s] == suitLetter) {
                return Card{static_cast<Rank>(6 + r), static_cast<CardSuit>(s)};
            }
        }
    }
    return std::nullopt;
}

std::array<Card, kDeckSize> FullDeck() {
    std::array<Card, kDeckSize> deck{};
    for (int i = 0; i < kDeckSize; ++i) {
        deck[i] = Card::FromIndex(i);
    }
    return deck;
}

} // namespace cardroom::server::rules
