#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>

namespace cardroom::net {

// What every store item has. Its identifier travels under the key "_id".
struct BaseStoreItem {
    std::string productId;  // key "_id"
    std::int32_t value = 0; // the amount the item gives
    std::string type;       // "gold", "crystal", "watch", "soon" or "wheel"
    std::string section;    // carried, not read

    bool operator==(const BaseStoreItem&) const = default;

    CARDROOM_JSON(BaseStoreItem, CARDROOM_FIELD_KEY(productId, "_id"), CARDROOM_FIELD(value),
                  CARDROOM_FIELD(type), CARDROOM_FIELD(section))
};

} // namespace cardroom::net
