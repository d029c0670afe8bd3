#pragma once

// What the server publishes after an accepted move, as plain values. Each type mirrors one match record so
// that mapping to the wire is field by field (seats become user ids through Game::SeatId, cards become codes
// through Card::Code).

#include "server/rules/Card.h"
#include "server/rules/Move.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace cardroom::server::rules {

// One attack card on the table and the card that beat it (TurnDataCard). A card laid by Swapped is an attack
// card like any other.
struct TableCard {
    Card card;
    std::optional<Card> defendedBy;

    friend bool operator==(const TableCard&, const TableCard&) = default;
};

// How one player's hand changed in a deal (DeckDataUser), plus the drawn cards themselves, which only that
// player may be told (UserCardData.newCards).
struct SeatDraw {
    Seat seat = 0;
    std::vector<Card> cards;
    int totalCardsCount = 0;

    friend bool operator==(const SeatDraw&, const SeatDraw&) = default;
};

// The deck after a move (DeckData). `trump` is always the trump card; `trumpInDeck` says whether it still
// lies under the deck or was drawn (with six players it is the last card dealt and never in the deck).
struct DeckState {
    int deckCount = 0;
    Card trump;
    CardSuit trumpSuit = CardSuit::Hearts;
    bool trumpInDeck = false;
    // Every player who drew in this deal, in drawing order (also those who drew nothing). Empty when the move
    // did not end a round.
    std::vector<SeatDraw> draws;

    friend bool operator==(const DeckState&, const DeckState&) = default;
};

// Whose move it is (NextUserData). The acting player attacks when nextUser differs from defender.
struct Turn {
    Seat nextUser = 0;
    // The main attacker first, then the other attackers in seat order after it.
    std::vector<Seat> attackers;
    Seat defender = 0;
    int timeoutMs = 0;

    friend bool operator==(const Turn&, const Turn&) = default;
};

enum class RoundEndCase { Bita, Collect };

// "bita" or "collect", as the match records spell them.
std::string_view RoundEndCaseText(RoundEndCase roundEndCase);

// A finishing position given to a player who left the game by running out of cards (1 is first). Players who
// run out in the same round share a position and the next position skips (1, 1, 3).
struct Finish {
    Seat seat = 0;
    int position = 0;

    friend bool operator==(const Finish&, const Finish&) = default;
};

// Present when the move ended the round (RoundEndData).
struct RoundEnd {
    RoundEndCase cases = RoundEndCase::Bita;
    Seat defender = 0;
    bool gameEnded = false;
    // Per seat, the finishing position so far (0 while the player is still in the game).
    std::vector<int> userPositions;

    friend bool operator==(const RoundEnd&, const RoundEnd&) = default;
};

// Everything one accepted move changed (the PlayedCard publication and what follows from it).
struct MoveOutcome {
    Move move;
    int moverCardsCount = 0; // after the move and the deal that may follow it (UserConnectionData.cardsCount)
    // The table in laying order as the move left it. When the move ended the round this is the round's last
    // table (the client moves exactly these cards to the discard pile or the defender); the next round starts
    // from an empty table.
    std::vector<TableCard> table;
    DeckState deck;
    std::optional<RoundEnd> roundEnd;
    // Players who left the game with this move, with their positions (each gets its game-end message). When
    // the game ends, the player left holding cards is listed last with the last position.
    std::vector<Finish> finished;
    std::optional<Turn> next; // empty once the game is over
    bool gameEnded = false;
    int actionIndex = 0; // 1 for the first accepted move of the game, counting up
    int roundIndex = 0;  // the round the move was made in, 1 for the first

    friend bool operator==(const MoveOutcome&, const MoveOutcome&) = default;
};

// The answer to Game::Play: the outcome of an accepted move, or the reason it was refused.
class PlayResult {
public:
    PlayResult(MoveOutcome outcome) : _outcome(std::move(outcome)) {}
    PlayResult(MoveError error) : _error(error) {}

    bool Accepted() const { return _outcome.has_value(); }
    explicit operator bool() const { return Accepted(); }
    const MoveOutcome& Outcome() const { return *_outcome; }
    const MoveOutcome* operator->() const { return &*_outcome; }
    MoveError Error() const { return _error; }
    std::string_view Reason() const { return MoveErrorText(_error); }

private:
    std::optional<MoveOutcome> _outcome;
    MoveError _error = MoveError::GameOver;
};

} // namespace cardroom::server::rules
