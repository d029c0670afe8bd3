/*
 * Converts engine values into match records by pure functions that share no state and build a new
 * value from their arguments. Cards travel as the strings Card::Code gives, seats as ids looked up
 * in the Game, and enumerations through the ToWire switches. The larger records are composed from
 * the smaller conversions: DeckData calls ToWire for the trump suit, NextUser calls SeatIds for
 * the attackers. Only HandCodes chooses an order; the other list builders keep the order they are
 * given.
 */
#include "server/match/WireMapping.h"

#include <algorithm>
#include <stdexcept>

namespace cardroom::server::match {

namespace {

// The ToWire switches have no default branch, so a compiler that warns about unhandled enumerators
// can point at a newly added one. At run time such a value drops out of its switch and ends here.
// The attribute lets those functions finish without a return statement.
[[noreturn]] void Unmapped(const char* what, std::int32_t value) {
    throw std::logic_error(std::string("no wire value for ") + what + " " + std::to_string(value));
}

bool IsRed(rules::CardSuit suit) {
    return suit == rules::CardSuit::Hearts || suit == rules::CardSuit::Diamonds;
}

// Where a suit's group lies in the hand, 0 at the left: the two suits of the other colour than the trump
// around the third plain suit, then the trump.
int SuitPlace(rules::CardSuit suit, rules::CardSuit trump) {
    if (suit == trump) {
        return 3;
    }
    // With hearts as trump, diamonds take place 1 between the two black suits and hearts take 3,
    // so neighbouring groups differ in colour.
    if (IsRed(suit) == IsRed(trump)) {
        return 1;
    }
    // The other colour's two suits: the lower suit value left of the middle group, the higher right of it.
    const rules::CardSuit other =
        IsRed(suit) ? (suit == rules::CardSuit::Hearts ? rules::CardSuit::Diamonds : rules::CardSuit::Hearts)
                    : (suit == rules::CardSuit::Spades ? rules::CardSuit::Clubs : rules::CardSuit::Spades);
    // Whichever of the two suits is asked about, one gets 0 and the other 2. The comparison uses
    // the enumerators' numeric values, so renumbering CardSuit can swap the outer groups.
    return static_cast<int>(suit) < static_cast<int>(other) ? 0 : 2;
}

} // namespace

wire::PlayedCardType ToWire(rules::PlayedCardType type) {
    switch (type) {
    case rules::PlayedCardType::Attack:
        return wire::PlayedCardType::Attack;
    case rules::PlayedCardType::Defence:
        return wire::PlayedCardType::Defence;
    case rules::PlayedCardType::Swapped:
        return wire::PlayedCardType::Swapped;
    case rules::PlayedCardType::Take:
        return wire::PlayedCardType::Take;
    case rules::PlayedCardType::Pass:
        return wire::PlayedCardType::Pass;
    }
    Unmapped("move type", static_cast<std::int32_t>(type));
}

wire::CardSuit ToWire(rules::CardSuit suit) {
    switch (suit) {
    case rules::CardSuit::Hearts:
        return wire::CardSuit::Hearts;
    case rules::CardSuit::Spades:
        return wire::CardSuit::Spades;
    case rules::CardSuit::Diamonds:
        return wire::CardSuit::Diamonds;
    case rules::CardSuit::Clubs:
        return wire::CardSuit::Clubs;
    }
    Unmapped("suit", static_cast<std::int32_t>(suit));
}

wire::UserStatus ToWire(rules::Presence presence) {
    switch (presence) {
    case rules::Presence::Connected:
        return wire::UserStatus::Connected;
    case rules::Presence::Disconnected:
        return wire::UserStatus::Disconnected;
    case rules::Presence::LeftGame:
        return wire::UserStatus::LeftGame;
    }
    Unmapped("presence", static_cast<std::int32_t>(presence));
}

std::string TextOf(const nlohmann::json& data, const char* key) {
    // On a body that is not an object, find returns end(), so an array or null also yields the
    // empty string. Callers cannot tell a missing field from an empty one.
    const auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> Codes(const std::vector<rules::Card>& cards) {
    std::vector<std::string> codes;
    codes.reserve(cards.size());
    for (const rules::Card card : cards) {
        codes.push_back(card.Code());
    }
    return codes;
}

std::vector<std::string> HandCodes(std::vector<rules::Card> hand, rules::CardSuit trump) {
    // The hand is a copy, so the caller's order stays as it was. Equal places mean equal suits, so
    // rank is compared only within a suit: with hearts as trump, the ace of diamonds (place 1)
    // still precedes the six of hearts (place 3).
    std::sort(hand.begin(), hand.end(), [trump](rules::Card a, rules::Card b) {
        const int placeA = SuitPlace(a.suit, trump);
        const int placeB = SuitPlace(b.suit, trump);
        return placeA != placeB ? placeA < placeB : a.rank < b.rank;
    });
    return Codes(hand);
}

std::vector<wire::TurnDataCard> TurnData(const std::vector<rules::TableCard>& table) {
    std::vector<wire::TurnDataCard> turn;
    turn.reserve(table.size());
    for (const rules::TableCard& pair : table) {
        // A card not yet beaten keeps its entry, with an empty string as its second code.
        turn.push_back({pair.card.Code(), pair.defendedBy ? pair.defendedBy->Code() : std::string()});
    }
    return turn;
}

std::vector<wire::ValidCardData> ValidCards(const std::vector<rules::PlayableCard>& playable) {
    std::vector<wire::ValidCardData> cards;
    cards.reserve(playable.size());
    for (const rules::PlayableCard& card : playable) {
        cards.emplace_back(card.canSwap, card.card.Code(), Codes(card.targets));
    }
    return cards;
}

std::vector<std::string> SeatIds(const rules::Game& game, const std::vector<rules::Seat>& seats) {
    std::vector<std::string> ids;
    ids.reserve(seats.size());
    for (const rules::Seat seat : seats) {
        ids.push_back(game.SeatId(seat));
    }
    return ids;
}

wire::DeckData DeckData(const rules::Game& game, const rules::DeckState& deck) {
    wire::DeckData data;
    data.deckCount = deck.deckCount;
    data.trump = deck.trumpInDeck ? deck.trump.Code() : std::string();
    data.trumpSuit = ToWire(deck.trumpSuit);
    if (!deck.draws.empty()) {
        std::vector<wire::DeckDataUser> users;
        users.reserve(deck.draws.size());
        for (const rules::SeatDraw& draw : deck.draws) {
            // Only the number of drawn cards goes out, not which ones: two drawn cards with a
            // totalCardsCount of 6 are sent as 2, 6 and the seat's id.
            users.emplace_back(static_cast<std::int32_t>(draw.cards.size()), draw.totalCardsCount,
                               game.SeatId(draw.seat));
        }
        data.users = std::move(users);
    }
    return data;
}

wire::NextUserData NextUser(const rules::Game& game, const rules::Turn& turn) {
    // This is the bare turn time in milliseconds; the grace that ScheduleTurn adds to its timer is
    // not included. A float holds whole milliseconds exactly up to 16,777,216.
    return wire::NextUserData(game.SeatId(turn.nextUser), SeatIds(game, turn.attackers),
                              game.SeatId(turn.defender), static_cast<float>(turn.timeoutMs));
}

} // namespace cardroom::server::match
