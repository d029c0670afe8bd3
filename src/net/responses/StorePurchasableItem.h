#pragma once

#include "net/responses/BaseStoreItem.h"

#include <string>

namespace cardroom::net {

// A pack for sale. Its store identifier travels under the key "productId" (the item's own id is "_id").
struct StorePurchasableItem : BaseStoreItem {
    std::string packSize; // "small", "medium" or "big"
    std::string storeId;  // key "productId"
    std::int32_t fakeValue = 0;
    bool bestValue = false;
    float prize = 0;        // carried, not read
    std::string multiplier; // carried, not read
    std::string localizedPrice;

    bool operator==(const StorePurchasableItem&) const = default;

    CARDROOM_JSON(StorePurchasableItem, CARDROOM_FIELD_KEY(productId, "_id"), CARDROOM_FIELD(value),
                  CARDROOM_FIELD(type), CARDROOM_FIELD(section), CARDROOM_FIELD(packSize),
                  CARDROOM_FIELD_KEY(storeId, "productId"), CARDROOM_FIELD(fakeValue),
                  CARDROOM_FIELD(bestValue), CARDROOM_FIELD(prize), CARDROOM_FIELD(multiplier),
                  CARDROOM_FIELD(localizedPrice))
};

} // namespace cardroom::net
