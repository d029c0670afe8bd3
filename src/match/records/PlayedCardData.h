#pragma once

#include "engine/json/Json.h"
#include "match/records/PlayedCardType.h"

#include <string>

namespace cardroom::match {

// One move as the server confirms it to everybody.
struct PlayedCardData {
    std::string userId; // who made the move
    bool isBot = false; // carried, not used
    PlayedCardType type = PlayedCardType::Attack;
    std::string card; // the card's code; names no card for Take and Pass

    PlayedCardData() = default;
    PlayedCardData(std::string userId, bool isBot, PlayedCardType type, std::string card);
    PlayedCardData(const PlayedCardData& other) = default;
    PlayedCardData& operator=(const PlayedCardData& other) = default;

    // True for the moves that lay a card (Attack, Defence, Swapped); only then is `card` a card code.
    bool HasCard() const;

    // "UserId: u1, IsBot: False, Type: Attack, Card: h6"
    std::string ToString() const;

    bool operator==(const PlayedCardData&) const = default;

    CARDROOM_JSON(PlayedCardData, CARDROOM_FIELD(userId), CARDROOM_FIELD(isBot), CARDROOM_FIELD(type),
                  CARDROOM_FIELD(card))
};

} // namespace cardroom::match
