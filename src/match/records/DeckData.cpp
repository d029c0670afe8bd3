/*
 * Builds the deck record and its text form.
 */
#include "match/records/DeckData.h"

#include "net/bodies/TextForm.h"

#include <utility>

namespace cardroom::match {

DeckData::DeckData(std::int32_t deckCount, std::string trump, CardSuit trumpSuit,
                   std::optional<std::vector<DeckDataUser>> users)
    : deckCount(deckCount), trump(std::move(trump)), trumpSuit(trumpSuit), users(std::move(users)) {
}

// The suit is printed as its number, so Clubs reads "Suit:3". Absent users and an empty list both
// leave nothing after "Users : ".
std::string DeckData::ToString() const {
    return "DeckCount: " + std::to_string(deckCount) + ", Trump: " + trump +
           ", Suit:" + std::to_string(static_cast<std::int32_t>(trumpSuit)) +
           ",\nUsers : " + (users ? net::TextForm::JoinTexts(*users, "\n") : std::string());
}

} // namespace cardroom::match
