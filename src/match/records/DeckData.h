#pragma once

#include "engine/json/Json.h"
#include "match/records/CardSuit.h"
#include "match/records/DeckDataUser.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cardroom::match {

// The state of the deck, sent with the first card and with every play.
struct DeckData {
    std::int32_t deckCount = 0; // cards left; 0 means the deck is empty
    std::string trump;          // code of the trump card under the deck; empty: only the suit is shown
    CardSuit trumpSuit = CardSuit::Hearts;
    std::optional<std::vector<DeckDataUser>> users; // may be absent

    DeckData() = default;
    DeckData(std::int32_t deckCount, std::string trump, CardSuit trumpSuit,
             std::optional<std::vector<DeckDataUser>> users);
    DeckData(const DeckData& other) = default;
    DeckData& operator=(const DeckData& other) = default;

    // "DeckCount: 20, Trump: h6, Suit:0,\nUsers : <each user's text, one per line>"
    std::string ToString() const;

    bool operator==(const DeckData&) const = default;

    CARDROOM_JSON(DeckData, CARDROOM_FIELD(deckCount), CARDROOM_FIELD(trump), CARDROOM_FIELD(trumpSuit),
                  CARDROOM_FIELD(users))
};

} // namespace cardroom::match
