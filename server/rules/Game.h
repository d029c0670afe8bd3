#pragma once

#include "server/rules/Card.h"
#include "server/rules/CardSet.h"
#include "server/rules/Move.h"
#include "server/rules/Outcome.h"
#include "server/rules/PlayerView.h"
#include "server/rules/Random.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cardroom::server::rules {

inline constexpr int kMinPlayers = 2;
inline constexpr int kMaxPlayers = 6;
inline constexpr int kHandSize = 6;
inline constexpr int kMaxAttackCards = 6;
inline constexpr int kFirstRoundMaxAttackCards = 5;

struct GameOptions {
    // The time each turn has (NextUserData.timeout). The game keeps no clock: when the time runs out the
    // caller plays DefaultMove(player).
    int turnTimeoutMs = 15'000;
};

// Whether a seat's player is at the table. It changes nothing in the rules (the server lets a bot play a seat
// whose player left); the values are those of the match records' UserStatus.
enum class Presence : std::int32_t { Connected = 0, Disconnected = 1, LeftGame = 2 };

// An exact position to start a game from (tests, puzzles, restoring a game).
struct Arrangement {
    std::vector<std::string> seatIds;
    std::vector<std::vector<Card>> hands; // per seat, in hand order; every hand holds at least one card
    // The deck in drawing order: front() is drawn first, back() (the trump card) last. May be empty.
    std::vector<Card> deck;
    // The trump card. With a non-empty deck it must be deck.back(); with an empty deck it names the trump
    // suit (the card may be anywhere, or nowhere in the arrangement).
    Card trump;
    // The first attacker; by default the holder of the lowest trump (the first seat if nobody holds one).
    std::optional<Seat> firstAttacker;
    // Whether the round to start is the game's first (at most five attack cards).
    bool firstRound = true;
};

// One game of attack and defence, from the deal to the last player holding cards.
//
// Players are seats 0..n-1 in turn order, each with the opaque id the caller gave (user or bot id). Exactly
// one player acts at a time (CurrentTurn().nextUser); Play validates a move against the rules and either
// refuses it (nothing changes) or applies it and returns all that the move changed. The game is
// deterministic: the same seed, seats and moves give the same outcomes; it holds no threads, no clock and no
// I/O.
//
// A round: the main attacker lays a card; the defender beats it (Defence), passes the attack on with a card
// of the same rank while nothing is beaten yet (Swapped), or takes the table (Take). Once every attack card
// is beaten the attackers are asked in turn, the main attacker first, whether to add a card of a rank on the
// table or pass; an added card is answered by the defender and the asking starts again from the main
// attacker. Every attacker who holds cards is asked, also one who can add nothing. When every attacker has
// passed since the last card the round ends in "bita"; after a Take the attackers are asked in the same way
// and the round ends in "collect".
class Game {
public:
    // Shuffles a fresh deck with the seed and deals. seatIds must hold 2 to 6 distinct ids (else
    // std::invalid_argument).
    static Game Create(const DealSeed& seed, std::vector<std::string> seatIds, GameOptions options = {});
    static Game Create(std::uint64_t seed, std::vector<std::string> seatIds, GameOptions options = {}) {
        return Create(DealSeed::FromNumber(seed), std::move(seatIds), options);
    }
    // Starts from an exact arrangement (std::invalid_argument if it is inconsistent: seat count, empty hand,
    // a card twice, a trump that is not the deck's last card). Seed() is all zero.
    static Game FromArrangement(Arrangement arrangement, GameOptions options = {});
    // Create with the seed, then play the moves in order; stops at the first refused move (a replay of a
    // record whose moves were all accepted reproduces the game exactly).
    static Game Replay(const DealSeed& seed, std::vector<std::string> seatIds, std::span<const Move> moves,
                       GameOptions options = {});
    static Game Replay(std::uint64_t seed, std::vector<std::string> seatIds, std::span<const Move> moves,
                       GameOptions options = {}) {
        return Replay(DealSeed::FromNumber(seed), std::move(seatIds), moves, options);
    }

    // A game as `view` shows it, with the cards the viewer cannot see dealt at random: each other hand gets
    // its publicly known cards and the rest of its size from the unseen cards, the deck the remaining ones
    // (the trump card under them while it lies there). Everything public (table, discard pile, phase, turn,
    // limit, positions) is the view's. For a bot's look ahead: it reads nothing but the view. Seat ids are
    // "s0", "s1", ...
    static Game Sample(const PlayerView& view, Random& random, GameOptions options = {});

    // Validates and applies one move.
    PlayResult Play(const Move& move);
    // The move the server plays when the acting player's time runs out: the main attacker on an empty table
    // lays its lowest card, another attacker passes, the defender takes. nullopt if `player` is not the one
    // to act.
    std::optional<Move> DefaultMove(Seat player) const;
    // The cards `player` may play now (ValidCardData); empty when it is not the player's turn.
    std::vector<PlayableCard> ValidCards(Seat player) const;
    // Whether `move` is one of the acting player's options (a card of ValidCards used as listed, Pass for an
    // asked attacker, Take for the defender). Play accepts exactly these moves.
    bool IsPlayable(const Move& move) const;

    // What `seat` may know now, for bots and for the reconnect state.
    PlayerView ViewFor(Seat seat) const;

    const DealSeed& Seed() const { return _seed; }
    const GameOptions& Options() const { return _options; }
    int SeatCount() const { return static_cast<int>(_seats.size()); }
    const std::string& SeatId(Seat seat) const { return _seats.at(seat).id; }
    // The seat with this id, or nullopt.
    std::optional<Seat> SeatOf(std::string_view id) const;
    const std::vector<Card>& Hand(Seat seat) const { return _seats.at(seat).hand; }
    // The finishing position of the seat, 0 while it still plays.
    int Position(Seat seat) const { return _seats.at(seat).position; }
    std::vector<int> Positions() const;
    Presence PresenceOf(Seat seat) const { return _seats.at(seat).presence; }
    void SetPresence(Seat seat, Presence presence) { _seats.at(seat).presence = presence; }

    // The cards left in the deck in drawing order (the trump card last). Hidden information: for the server
    // only.
    std::vector<Card> DeckCards() const { return {_deck.rbegin(), _deck.rend()}; }
    // The deck as published: count and trump, no draws.
    DeckState Deck() const;
    // The first deal (for the first-card publication): the deck after dealing and every seat's six cards.
    DeckState InitialDeal() const;
    const std::vector<TableCard>& Table() const { return _table; }
    const std::vector<Card>& DiscardPile() const { return _discard; }
    Card Trump() const { return _trump; }
    CardSuit TrumpSuit() const { return _trump.suit; }

    RoundPhase Phase() const { return _phase; }
    bool IsOver() const { return _phase == RoundPhase::GameOver; }
    // Whose move it is; nullopt once the game is over.
    std::optional<Turn> CurrentTurn() const;
    bool IsFirstRound() const { return _firstRound; }
    // The most attack cards the current round may hold: 6 (5 in the first round), and never more than the
    // defender held when the round (or the last pass of the attack) began.
    int AttackLimit() const;
    int RoundIndex() const { return _roundIndex; }
    int ActionIndex() const { return _actionIndex; }
    // Every accepted move in order (with the seed, a full record of the game).
    const std::vector<Move>& History() const { return _history; }

private:
    struct SeatState {
        std::string id;
        std::vector<Card> hand;
        int position = 0;
        Presence presence = Presence::Connected;
        CardSet known; // cards everybody knows to be in this hand
    };

    Game(const DealSeed& seed, std::vector<std::string> seatIds, GameOptions options);

    bool InGame(Seat seat) const { return _seats[seat].position == 0; }
    bool HasCards(Seat seat) const { return !_seats[seat].hand.empty(); }
    // The first seat from `from` (inclusive) in seat order that is still in the game and holds cards.
    std::optional<Seat> FirstHolderFrom(Seat from) const;
    Seat After(Seat seat) const { return (seat + 1) % SeatCount(); }

    void StartRound(Seat mainAttacker);
    void RebuildAttackers();
    bool RankOnTable(Rank rank) const;
    // Whether the attacker is asked to add a card: he holds cards and the table may take another.
    bool MayBeAsked(Seat attacker) const;
    std::optional<Seat> SwapDefender() const;
    bool CanSwapWith(Card card) const;
    std::optional<MoveError> Check(const Move& move) const;
    void Apply(const Move& move, MoveOutcome& outcome);
    void AskNextAttacker(MoveOutcome& outcome);
    void EndRound(RoundEndCase roundEndCase, MoveOutcome& outcome);
    void RemoveFromHand(Seat seat, Card card);

    DealSeed _seed;
    GameOptions _options;
    std::vector<SeatState> _seats;
    std::vector<Card> _deck; // back() is drawn next; the trump card is at the front
    Card _trump;
    std::vector<Card> _discard;
    std::vector<TableCard> _table;

    RoundPhase _phase = RoundPhase::Opening;
    Seat _mainAttacker = 0;
    Seat _defender = 1;
    std::vector<Seat> _attackers;
    Seat _actor = 0;
    std::size_t _askIndex = 0;
    int _defenderHandAtStart = 0;
    bool _firstRound = true;
    int _nextPosition = 1;
    int _roundIndex = 1;
    int _actionIndex = 0;
    std::vector<SeatDraw> _initialDeal;
    std::vector<Move> _history;
};

} // namespace cardroom::server::rules
