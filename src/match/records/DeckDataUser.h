#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>

namespace cardroom::match {

// How the last deal changed one player's hand.
struct DeckDataUser {
    std::int32_t newCardsCount = 0;   // cards the player just drew
    std::int32_t totalCardsCount = 0; // cards the player holds after drawing
    std::string userId;

    DeckDataUser() = default;
    DeckDataUser(std::int32_t newCardsCount, std::int32_t totalCardsCount, std::string userId);
    DeckDataUser(const DeckDataUser& other) = default;
    DeckDataUser& operator=(const DeckDataUser& other) = default;

    // "NewCards: 1, TotalCards: 6, UserId: u1"
    std::string ToString() const;

    bool operator==(const DeckDataUser&) const = default;

    CARDROOM_JSON(DeckDataUser, CARDROOM_FIELD(newCardsCount), CARDROOM_FIELD(totalCardsCount),
                  CARDROOM_FIELD(userId))
};

} // namespace cardroom::match
