/*
 * Builds the record of a confirmed move, tells whether it carries a card, and writes it as text.
 */
#include "match/records/PlayedCardData.h"

#include "net/bodies/TextForm.h"

#include <utility>

namespace cardroom::match {

PlayedCardData::PlayedCardData(std::string userId, bool isBot, PlayedCardType type, std::string card)
    : userId(std::move(userId)), isBot(isBot), type(type), card(std::move(card)) {
}

// Lists the card-laying types by name, so Take, Pass and a number outside the enum give false.
bool PlayedCardData::HasCard() const {
    return type == PlayedCardType::Attack || type == PlayedCardType::Defence ||
           type == PlayedCardType::Swapped;
}

std::string PlayedCardData::ToString() const {
    return "UserId: " + userId + ", IsBot: " + net::TextForm::Bool(isBot) +
           ", Type: " + PlayedCardTypeName(type) + ", Card: " + card;
}

} // namespace cardroom::match
