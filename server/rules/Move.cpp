/*
 * Turns a move from raw outside values into a typed Move, and moves and refusals into English
 * text. ParseMove looks at the type number first, then the card, then the target, and the first
 * failure decides which MoveError comes back. Describe gets the kind's name from
 * PlayedCardTypeName, while MoveErrorText also serves PlayResult::Reason.
 */
#include "server/rules/Move.h"

namespace cardroom::server::rules {

// A value outside the enumerators, which a cast integer can hold, falls past the switch to
// "Unknown". The views point at string literals, so they stay valid for the whole run.
std::string_view PlayedCardTypeName(PlayedCardType type) {
    switch (type) {
    case PlayedCardType::Attack:
        return "Attack";
    case PlayedCardType::Defence:
        return "Defence";
    case PlayedCardType::Swapped:
        return "Swapped";
    case PlayedCardType::Take:
        return "Take";
    case PlayedCardType::Pass:
        return "Pass";
    }
    return "Unknown";
}

std::string_view MoveErrorText(MoveError error) {
    switch (error) {
    case MoveError::GameOver:
        return "the game is over";
    case MoveError::UnknownSeat:
        return "no such seat";
    case MoveError::NotYourTurn:
        return "it is not this player's turn";
    case MoveError::UnknownMoveType:
        return "unknown move type";
    case MoveError::MalformedCard:
        return "malformed card code";
    case MoveError::MissingCard:
        return "the move needs a card";
    case MoveError::CardNotInHand:
        return "the card is not in the player's hand";
    case MoveError::WrongMoveForRole:
        return "this move is not open to the player's role";
    case MoveError::MustLayCard:
        return "the round must be opened with a card";
    case MoveError::RankNotOnTable:
        return "the card's rank is not on the table";
    case MoveError::AttackLimitReached:
        return "no more attack cards are allowed this round";
    case MoveError::MissingTarget:
        return "a defence needs a target";
    case MoveError::TargetNotOnTable:
        return "the target is not an attack card on the table";
    case MoveError::TargetAlreadyBeaten:
        return "the target is already beaten";
    case MoveError::DoesNotBeat:
        return "the card does not beat the target";
    case MoveError::SwapAfterDefence:
        return "the attack cannot be passed on once a card is beaten";
    case MoveError::SwapRankMismatch:
        return "a card passing the attack on must match the attack cards' rank";
    case MoveError::SwapDefenderTooFewCards:
        return "the next defender holds too few cards for the attack";
    }
    return "unknown error";
}

std::variant<Move, MoveError> ParseMove(Seat player, std::int32_t type, std::string_view card,
                                        std::string_view target) {
    // The test relies on the enumerators running without gaps from 1 to 5, so 0 and 6 are refused
    // before the cast below. A kind added after Pass needs the upper bound moved with it.
    if (type < static_cast<std::int32_t>(PlayedCardType::Attack) ||
        type > static_cast<std::int32_t>(PlayedCardType::Pass)) {
        return MoveError::UnknownMoveType;
    }
    Move move{player, static_cast<PlayedCardType>(type), std::nullopt, std::nullopt};
    // For Take and Pass both strings are ignored, whatever they hold, so the result equals what
    // Move::Take or Move::Pass builds.
    const bool takesCard = move.type == PlayedCardType::Attack || move.type == PlayedCardType::Defence ||
                           move.type == PlayedCardType::Swapped;
    if (takesCard) {
        if (card.empty()) {
            return MoveError::MissingCard;
        }
        move.card = Card::FromCode(card);
        if (!move.card) {
            return MoveError::MalformedCard;
        }
    }
    // Attack and Swapped ignore the target string. An unreadable target gives the same
    // MalformedCard as an unreadable card, so the error alone does not tell them apart.
    if (move.type == PlayedCardType::Defence) {
        if (target.empty()) {
            return MoveError::MissingTarget;
        }
        move.target = Card::FromCode(target);
        if (!move.target) {
            return MoveError::MalformedCard;
        }
    }
    return move;
}

// Absent parts are left out: a Take by seat 2 reads "seat 2 Take".
std::string Describe(const Move& move) {
    std::string text = "seat ";
    text.append(std::to_string(move.player)).append(" ").append(PlayedCardTypeName(move.type));
    if (move.card) {
        text.append(" ").append(move.card->Code());
    }
    if (move.target) {
        text.append(" on ").append(move.target->Code());
    }
    return text;
}

} // namespace cardroom::server::rules
