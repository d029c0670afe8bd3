#pragma once

#include <string>

namespace cardroom::economy {

// What an item of the store raises when it is pressed.
struct BuyProductEventArgs {
    std::string ProductType;
    // The pack's store identifier; empty for free items.
    std::string StoreId;
    std::string ProductId;

    bool operator==(const BuyProductEventArgs&) const = default;
};

} // namespace cardroom::economy
