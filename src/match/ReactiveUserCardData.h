#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "match/records/UserCardData.h"

#include <memory>
#include <string>

namespace cardroom::match {

// The player's hand; null until the first deal.
using UserCardDataPtr = std::shared_ptr<const UserCardData>;

// The observable hand, with the cards the player lays taken out of it at once.
class ReactiveUserCardData : public engine::ReactiveProperty<UserCardDataPtr> {
public:
    // Takes every card with `cardCode` out of the hand and notifies, also when the code was not in it. The
    // hand is assigned as a new record (same new cards), so a delivery still queued keeps the hand it was
    // sent with. Without a hand nothing happens.
    void RemoveCard(const std::string& cardCode);

    bool ContainsCardWithCode(const std::string& cardCode) const;
};

} // namespace cardroom::match
