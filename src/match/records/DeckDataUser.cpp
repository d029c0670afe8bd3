/*
 * Fills one player's deal record and writes it as a single line of text, the form in which
 * DeckData lists its users.
 */
#include "match/records/DeckDataUser.h"

#include <utility>

namespace cardroom::match {

DeckDataUser::DeckDataUser(std::int32_t newCardsCount, std::int32_t totalCardsCount, std::string userId)
    : newCardsCount(newCardsCount), totalCardsCount(totalCardsCount), userId(std::move(userId)) {
}

std::string DeckDataUser::ToString() const {
    return "NewCards: " + std::to_string(newCardsCount) + ", TotalCards: " + std::to_string(totalCardsCount) +
           ", UserId: " + userId;
}

} // namespace cardroom::match
