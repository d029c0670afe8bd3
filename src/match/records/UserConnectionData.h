#pragma once

#include "engine/json/Json.h"
#include "match/records/UserStatus.h"

#include <cstdint>
#include <string>

namespace cardroom::match {

// The state of the player who just moved, sent with every play.
struct UserConnectionData {
    std::string userId;
    UserStatus status = UserStatus::Connected;
    std::int32_t cardsCount = 0; // how many cards that player now holds

    bool operator==(const UserConnectionData&) const = default;

    CARDROOM_JSON(UserConnectionData, CARDROOM_FIELD(userId), CARDROOM_FIELD(status),
                  CARDROOM_FIELD(cardsCount))
};

} // namespace cardroom::match
