/*
 * Keeps one bit per card index in a 64-bit integer, so union, intersection and difference are
 * single bit operations and adding a card twice changes nothing. Bit turns a card into its mask,
 * and Cards goes the other way. The constructor from a raw mask is private, so outside code cannot
 * set bits that belong to no card.
 */
#pragma once

#include "server/rules/Card.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace cardroom::server::rules {

// A set of cards as a 36-bit mask: cheap to copy, to intersect and to count.
class CardSet {
public:
    constexpr CardSet() = default;
    template <typename Range> static CardSet Of(const Range& cards) {
        CardSet set;
        for (const Card card : cards) {
            set.Add(card);
        }
        return set;
    }
    static constexpr CardSet All() { return CardSet{(std::uint64_t{1} << kDeckSize) - 1}; }

    constexpr void Add(Card card) { _mask |= Bit(card); }
    constexpr void Remove(Card card) { _mask &= ~Bit(card); }
    constexpr bool Contains(Card card) const { return (_mask & Bit(card)) != 0; }
    constexpr int Count() const { return std::popcount(_mask); }
    constexpr bool Empty() const { return _mask == 0; }
    constexpr std::uint64_t Mask() const { return _mask; }

    constexpr CardSet operator|(CardSet other) const { return CardSet{_mask | other._mask}; }
    constexpr CardSet operator&(CardSet other) const { return CardSet{_mask & other._mask}; }
    constexpr CardSet operator-(CardSet other) const { return CardSet{_mask & ~other._mask}; }
    friend constexpr bool operator==(CardSet, CardSet) = default;

    // The cards in index order.
    std::vector<Card> Cards() const {
        std::vector<Card> cards;
        cards.reserve(static_cast<std::size_t>(Count()));
        // rest & (rest - 1) clears the lowest set bit: 0b1010 yields index 1, becomes 0b1000,
        // yields index 3 and then ends at 0.
        for (std::uint64_t rest = _mask; rest != 0; rest &= rest - 1) {
            cards.push_back(Card::FromIndex(std::countr_zero(rest)));
        }
        return cards;
    }

private:
    constexpr explicit CardSet(std::uint64_t mask) : _mask(mask) {}
    static constexpr std::uint64_t Bit(Card card) { return std::uint64_t{1} << card.Index(); }

    std::uint64_t _mask = 0;
};

} // namespace cardroom::server::rules
