#pragma once

#include "server/rules/Card.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace cardroom::server::rules {

// A seat at the table, 0-based in seat order (the order in which turns go round).
using Seat = int;

// The kinds of move with the values the match records carry.
enum class PlayedCardType : std::int32_t { Attack = 1, Defence = 2, Swapped = 3, Take = 4, Pass = 5 };

std::string_view PlayedCardTypeName(PlayedCardType type);

// One move as a player makes it. `card` is set for Attack, Defence and Swapped; `target` (the attack card to
// beat) only for Defence.
struct Move {
    Seat player = 0;
    PlayedCardType type = PlayedCardType::Pass;
    std::optional<Card> card;
    std::optional<Card> target;

    static Move Attack(Seat player, Card card) {
        return {player, PlayedCardType::Attack, card, std::nullopt};
    }
    static Move Defence(Seat player, Card card, Card target) {
        return {player, PlayedCardType::Defence, card, target};
    }
    static Move Swap(Seat player, Card card) { return {player, PlayedCardType::Swapped, card, std::nullopt}; }
    static Move Take(Seat player) { return {player, PlayedCardType::Take, std::nullopt, std::nullopt}; }
    static Move Pass(Seat player) { return {player, PlayedCardType::Pass, std::nullopt, std::nullopt}; }

    friend bool operator==(const Move&, const Move&) = default;
};

// Why a move was refused. A refused move changes nothing.
enum class MoveError {
    GameOver,
    UnknownSeat,
    NotYourTurn,
    UnknownMoveType,
    MalformedCard, // a card or target code outside the card-code scheme
    MissingCard,   // Attack, Defence or Swapped without a card
    CardNotInHand,
    WrongMoveForRole,   // e.g. Take by an attacker, Attack or Pass by the defender
    MustLayCard,        // Pass on an empty table: the main attacker must open the round
    RankNotOnTable,     // an added card whose rank is not on the table
    AttackLimitReached, // 6 a round, 5 in the first round, never more than the defender held at the round's
                        // start
    MissingTarget,
    TargetNotOnTable,
    TargetAlreadyBeaten,
    DoesNotBeat,
    SwapAfterDefence, // an attack card was already beaten
    SwapRankMismatch,
    SwapDefenderTooFewCards, // the next defender would hold fewer cards than the attack (or the attack would
                             // pass 6)
};

// A fixed English reason for logs, e.g. "the card does not beat the target".
std::string_view MoveErrorText(MoveError error);

// A move as it arrives from outside: type as an integer, card codes as strings (empty = none). Refuses
// unknown types and codes outside the scheme; the rules themselves are checked by Game::Play.
std::variant<Move, MoveError> ParseMove(Seat player, std::int32_t type, std::string_view card,
                                        std::string_view target);

// "seat 2 Defence 10S on 8S", for logs.
std::string Describe(const Move& move);

} // namespace cardroom::server::rules
