/*
 * Builds the hand record and prints it; an absent newCards leaves the second line empty, so a lone
 * card h6 gives "h6" and a line feed.
 */
#include "match/records/UserCardData.h"

#include "net/bodies/TextForm.h"

#include <utility>

namespace cardroom::match {

UserCardData::UserCardData(std::vector<std::string> cards, std::optional<std::vector<std::string>> newCards)
    : cards(std::move(cards)), newCards(std::move(newCards)) {
}

std::string UserCardData::ToString() const {
    return net::TextForm::Join(cards, ",") + "\n" +
           (newCards ? net::TextForm::Join(*newCards, ",") : std::string());
}

} // namespace cardroom::match
