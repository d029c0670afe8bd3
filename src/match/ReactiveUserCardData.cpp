/*
 * Changes the hand by copy and replace, since the held record is const and may still be read by
 * others.
 */
#include "match/ReactiveUserCardData.h"

#include <algorithm>

namespace cardroom::match {

void ReactiveUserCardData::RemoveCard(const std::string& cardCode) {
    auto current = Value();
    if (!current) {
        return;
    }
    auto hand = std::make_shared<UserCardData>(*current);
    // Erases every match, so {h6, h9, h6} without h6 becomes {h9}.
    std::erase(hand->cards, cardCode);
    SetValueAndForceNotify(std::move(hand));
}

// False while there is no hand.
bool ReactiveUserCardData::ContainsCardWithCode(const std::string& cardCode) const {
    auto current = Value();
    return current &&
           std::find(current->cards.begin(), current->cards.end(), cardCode) != current->cards.end();
}

} // namespace cardroom::match
