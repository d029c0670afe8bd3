#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "config/getStoreItems": the store's items for this player.
struct StoreRequestBody {
    std::optional<std::string> userId;
    std::optional<std::string> platform; // "android" on Android, "ios" otherwise

    CARDROOM_JSON(StoreRequestBody, CARDROOM_FIELD(userId), CARDROOM_FIELD(platform))
};

} // namespace cardroom::net
