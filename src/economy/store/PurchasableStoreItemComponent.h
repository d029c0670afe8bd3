#pragma once

#include "economy/store/BaseStoreItemComponent.h"

namespace cardroom::engine {
class Node;
}

namespace cardroom::economy {

// A pack for sale: its price (reference "price"), its size (reference "size", a localized text whose key is
// "store.size." + the pack size), the second amount (reference "fakeValue": the pack's usual amount, shown
// beside a discounted one), the best-value frame (reference "bestValueFrame", shown when the pack is the best
// value) and the best-seller frame (reference "bestSellerFrame", always hidden). Its click record carries the
// pack's store identifier.
class PurchasableStoreItemComponent : public BaseStoreItemComponent {
public:
    void Initialize(const StoreItemRecord& item) override;
    void Configure(engine::ComponentBuildContext& context) override;

    const std::string& StoreId() const { return _storeId; }

protected:
    BuyProductEventArgs ClickRecord() const override;

private:
    engine::Text* _priceText = nullptr;
    engine::Text* _sizeText = nullptr;
    engine::Text* _fakeValueText = nullptr;
    engine::Node* _bestValueFrame = nullptr;
    engine::Node* _bestSellerFrame = nullptr;
    std::string _storeId;
};

} // namespace cardroom::economy
