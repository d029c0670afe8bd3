#pragma once

#include "engine/json/Json.h"
#include "match/records/PlayedCardType.h"
#include "match/records/TurnDataCard.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cardroom::match {
class IGameplayModel;
}
namespace cardroom::gameplay {
class CardPool;
}

namespace cardroom::autoplay {

// The checks of a match as one player sees it: the gameplay model against the server's own messages, and the
// cards on the screen against the model. Each check returns the differences it found as fault texts (none:
// they agree). Main thread only, right after the game service applied the message checked.

// The server's messages, read as they came off the wire; a field that is missing or of another type reads as
// empty.
std::vector<match::TurnDataCard> TableOf(const engine::json::Value& cards);
std::vector<std::string> CodesOf(const engine::json::Value& codes);
// "[h6,s7]"; a table "[h6/h9,s7]" (an attack and the card that beat it).
std::string CardsText(const std::vector<std::string>& codes);
std::string TableText(const std::vector<match::TurnDataCard>& table);
// An attack, a defence and a swap put a hand card on the table; a take and a pass do not.
bool LaysCard(match::PlayedCardType type);
std::vector<std::string> HandOf(match::IGameplayModel& model);
std::vector<match::TurnDataCard> TableOf(match::IGameplayModel& model);

// The hand the server dealt last (GetCards, or the whole table of a reconnect) and the player's own cards laid
// since, which the server does not send again: what the model's hand must be.
class ServerHand {
public:
    void Dealt(std::vector<std::string> cards);
    void Laid(const std::string& card);
    // The last laying of the card is taken back (a move that was chosen again before it was made).
    void Unlaid(const std::string& card);
    void Forget();
    bool Known() const { return _known; }
    const std::vector<std::string>& Dealt() const { return _dealt; }
    std::vector<std::string> Expected() const;

private:
    bool _known = false;
    std::vector<std::string> _dealt;
    std::vector<std::string> _laid;
};

// One PlayedCard of the server.
struct ServerMove {
    int actionIndex = -1;
    std::string mover;
    match::PlayedCardType type = match::PlayedCardType::Attack;
    std::string card;
    // The playedCardData as sent, for a fault's text.
    std::string played;
    std::vector<match::TurnDataCard> table;
    std::optional<int> deckCount;
    std::string deckText;
    // The mover's cards after the move (userData), when sent.
    std::optional<int> moverCards;
    std::string nextUser;
    std::string defender;
    bool roundEnded = false;
    bool gameEnded = false;

    // "after the server's move 12 by u-3"
    std::string Where() const;
};
// None when the message is not a JSON object.
std::optional<ServerMove> ReadServerMove(const std::string& rawData);

// After a server move: the model's table and deck are the server's, and its hand is the server's hand (when
// known). With `turn`, the model's mover and next player are the server's too.
std::vector<std::string> CheckModelAfterMove(match::IGameplayModel& model, const ServerMove& move,
                                             const ServerHand& hand, bool turn);
// After the server's cards: the model's hand is them.
std::vector<std::string> CheckModelAfterCards(match::IGameplayModel& model, const ServerHand& hand);
// After the server's result: the model holds the same place and prize.
std::vector<std::string> CheckModelAfterResult(match::IGameplayModel& model, const std::string& rawData);

// The cards the screen shows, each where it lies: the player's hand and the table (the cards shown on them,
// by code; hidden cards and cards in flight to the deck or a seat are not counted).
struct ShownCards {
    std::multiset<std::string> hand;
    std::multiset<std::string> table;
};
ShownCards ShownCardsOf(gameplay::CardPool& pool);
// The screen against the model: the hand, then the table (none once the round has ended).
std::vector<std::string> CheckScreenAgainstModel(const ShownCards& shown, match::IGameplayModel& model);

// Each opponent's seat counts the cards the server last said that player holds (`cardsCounts`, by user id;
// the player's own seat has no counter). A player without a seat (gone from the table) is not checked.
std::vector<std::string> CheckSeatCounters(match::IGameplayModel& model, const std::map<std::string, int>& cardsCounts,
                                           const std::string& ownUserId);

// Whether the cards of the hand and the table (and the swap slot) stand still: their positions are those of
// the last call. A card that may be played wobbles in place (its rotation), which is not a move.
class CardMotion {
public:
    // True when no card moved since the previous call.
    bool Still(gameplay::CardPool* pool);

private:
    std::vector<float> _last;
};

} // namespace cardroom::autoplay
