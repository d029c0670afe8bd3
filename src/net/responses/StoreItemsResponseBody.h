/*
 * Holds the store's offer as three lists, two of packs for sale and one of free items, which have
 * availability and a waiting time instead of a price.
 */
#pragma once

#include "engine/json/Json.h"
#include "net/responses/StoreFreeItem.h"
#include "net/responses/StorePurchasableItem.h"

#include <vector>

namespace cardroom::net {

struct StoreItemsResponseBody {
    std::vector<StorePurchasableItem> gold;
    std::vector<StorePurchasableItem> crystal;
    std::vector<StoreFreeItem> free;

    CARDROOM_JSON(StoreItemsResponseBody, CARDROOM_FIELD(gold), CARDROOM_FIELD(crystal), CARDROOM_FIELD(free))
};

} // namespace cardroom::net
