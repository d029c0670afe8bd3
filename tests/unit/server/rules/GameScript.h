#pragma once

// Compact positions and move scripts for the rules tests.
//   cards: "6H 10S AC"
//   moves: "0 A 6H" attack, "1 D 7H>6H" defence (card > target; "1 D 7H" has no target), "1 S 6S" pass the
//   attack on, "1 T" take, "0 P" pass

#include "server/rules/Game.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace cardroom::server::rules::testing {

inline Card C(const std::string& code) {
    const std::optional<Card> card = Card::FromCode(code);
    if (!card) {
        throw std::invalid_argument("bad card code in test: " + code);
    }
    return *card;
}

inline std::vector<Card> Cards(const std::string& codes) {
    std::vector<Card> cards;
    std::istringstream in(codes);
    for (std::string code; in >> code;) {
        cards.push_back(C(code));
    }
    return cards;
}

inline Move M(const std::string& script) {
    std::istringstream in(script);
    int seat = 0;
    std::string kind;
    std::string card;
    in >> seat >> kind >> card;
    if (kind == "A") {
        return Move::Attack(seat, C(card));
    }
    if (kind == "D") {
        const auto split = card.find('>');
        if (split == std::string::npos) {
            return Move{seat, PlayedCardType::Defence, C(card), std::nullopt};
        }
        return Move::Defence(seat, C(card.substr(0, split)), C(card.substr(split + 1)));
    }
    if (kind == "S") {
        return Move::Swap(seat, C(card));
    }
    if (kind == "T") {
        return Move::Take(seat);
    }
    if (kind == "P") {
        return Move::Pass(seat);
    }
    throw std::invalid_argument("bad move in test: " + script);
}

struct Position {
    std::vector<std::string> hands;
    std::string deck;  // drawing order, the trump card last
    std::string trump; // with an empty deck: any card of the trump suit
    std::optional<Seat> first = 0;
    bool firstRound = false;
};

inline Game Arrange(const Position& position) {
    Arrangement arrangement;
    for (std::size_t i = 0; i < position.hands.size(); ++i) {
        arrangement.seatIds.push_back("p" + std::to_string(i));
        arrangement.hands.push_back(Cards(position.hands[i]));
    }
    arrangement.deck = Cards(position.deck);
    arrangement.trump = arrangement.deck.empty() ? C(position.trump) : arrangement.deck.back();
    arrangement.firstAttacker = position.first;
    arrangement.firstRound = position.firstRound;
    return Game::FromArrangement(std::move(arrangement));
}

// Plays the moves, failing the test on the first refusal; returns the last outcome.
inline std::optional<MoveOutcome> PlayAll(Game& game, const std::vector<std::string>& moves) {
    std::optional<MoveOutcome> last;
    for (const std::string& script : moves) {
        const PlayResult result = game.Play(M(script));
        if (!result) {
            ADD_FAILURE() << "refused " << script << ": " << result.Reason();
            return std::nullopt;
        }
        last = result.Outcome();
    }
    return last;
}

} // namespace cardroom::server::rules::testing
