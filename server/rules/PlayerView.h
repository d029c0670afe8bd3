#pragma once

#include "server/rules/Card.h"
#include "server/rules/CardSet.h"
#include "server/rules/Outcome.h"

#include <optional>
#include <vector>

namespace cardroom::server::rules {

// A card of the acting player's hand that may be played now (ValidCardData): for the defender the unbeaten
// attack cards it beats and whether it may pass the attack on; for an attacker just the card (no targets).
struct PlayableCard {
    Card card;
    std::vector<Card> targets;
    bool canSwap = false;

    friend bool operator==(const PlayableCard&, const PlayableCard&) = default;
};

// Where the round stands.
enum class RoundPhase {
    Opening,       // the main attacker must lay the first card
    Defending,     // the defender answers the unbeaten attack cards
    Adding,        // every card is beaten: the attackers are asked in turn to add a card or pass
    AddingToTaker, // the defender takes: the attackers are asked in turn to add cards or pass
    GameOver,
};

// What one player may know at a given moment: public information, the own hand, and what everybody saw happen
// (the discard pile, cards that a player took and has not played since). It is a plain value built by
// Game::ViewFor and holds no way back to the game, so nothing that reads it can reach another player's hidden
// cards.
struct PlayerView {
    Seat seat = 0;
    int seatCount = 0;
    std::vector<Card> hand;
    std::vector<int> handSizes; // per seat
    std::vector<int> positions; // per seat, 0 while still in the game
    std::vector<TableCard> table;
    Card trump;
    CardSuit trumpSuit = CardSuit::Hearts;
    int deckCount = 0;
    bool trumpInDeck = false;
    CardSet discarded;
    // Per seat, the cards publicly known to be in that hand (taken from the table or the trump card drawn,
    // not played since). The own seat's entry is empty: the own hand is `hand`.
    std::vector<CardSet> knownCards;
    RoundPhase phase = RoundPhase::GameOver;
    std::optional<Turn> turn;
    bool firstRound = false;
    int attackLimit = 0; // the most attack cards this round may hold
    // This player's options when it is its turn (empty otherwise).
    std::vector<PlayableCard> playable;
    bool canPass = false;
    bool canTake = false;

    bool IsMyTurn() const { return turn && turn->nextUser == seat; }
    bool IsDefending() const { return IsMyTurn() && turn->defender == seat; }
    int AttackCount() const { return static_cast<int>(table.size()); }
    int UnbeatenCount() const {
        int count = 0;
        for (const TableCard& pair : table) {
            count += pair.defendedBy ? 0 : 1;
        }
        return count;
    }
    // Cards whose whereabouts this player cannot know: in the deck or in other hands, not publicly known.
    CardSet Unseen() const {
        CardSet seen = discarded | CardSet::Of(hand);
        for (const TableCard& pair : table) {
            seen.Add(pair.card);
            if (pair.defendedBy) {
                seen.Add(*pair.defendedBy);
            }
        }
        for (const CardSet known : knownCards) {
            seen = seen | known;
        }
        if (trumpInDeck) {
            seen.Add(trump);
        }
        return CardSet::All() - seen;
    }
};

} // namespace cardroom::server::rules
