/*
 * Replaces the store's lists, either all three at once or the free items alone, and recounts the
 * cached total after each change.
 */
#include "economy/store/StoreModel.h"

#include <algorithm>

namespace cardroom::economy {

void StoreModel::Initialize(std::vector<net::StorePurchasableItem> golds, std::vector<net::StorePurchasableItem> crystals,
                            std::vector<net::StoreFreeItem> free) {
    _golds = std::move(golds);
    _crystals = std::move(crystals);
    _free = std::move(free);
    _activeTabType = StoreTabType::Gold;
    Count();
}

void StoreModel::RemoveWheelData() {
    std::vector<net::StoreFreeItem> kept;
    std::copy_if(_free.begin(), _free.end(), std::back_inserter(kept),
                 [](const net::StoreFreeItem& item) { return item.type != StoreItemType::Wheel; });
    // Assigning _free directly would leave ProductsCount at the old total; SetFreeItems recounts.
    SetFreeItems(std::move(kept));
}

} // namespace cardroom::economy
