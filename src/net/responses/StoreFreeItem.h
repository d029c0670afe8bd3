#pragma once

#include "engine/json/Json.h"
#include "net/responses/BaseStoreItem.h"

#include <optional>

namespace cardroom::net {

// A free item (a rewarded video, the wheel).
struct StoreFreeItem : BaseStoreItem {
    bool available = false;
    float remaining = 0;                                   // seconds until it can be taken
    std::optional<engine::json::DateTimeOffset> readyDate; // when it can be taken; computed on the client

    bool operator==(const StoreFreeItem&) const = default;

    CARDROOM_JSON(StoreFreeItem, CARDROOM_FIELD_KEY(productId, "_id"), CARDROOM_FIELD(value),
                  CARDROOM_FIELD(type), CARDROOM_FIELD(section), CARDROOM_FIELD(available),
                  CARDROOM_FIELD(remaining), CARDROOM_FIELD(readyDate))
};

} // namespace cardroom::net
