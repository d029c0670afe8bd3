/*
 * Fills a pack's widgets from its record and adds the store id to the click event. Configure looks
 * up the optional widgets, Initialize writes them, and ClickRecord later joins the stored id to
 * the type and product id kept by the base. Initialize may run again on the same component, so
 * visibility is set on every run rather than only switched on.
 */
#include "economy/store/PurchasableStoreItemComponent.h"

#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"
#include "lobby/LocalizedText.h"

namespace cardroom::economy {

void PurchasableStoreItemComponent::Configure(engine::ComponentBuildContext& context) {
    BaseStoreItemComponent::Configure(context);
    context.Later([this](engine::ComponentBuildContext& later) {
        _priceText = later.OptionalRefComponent<engine::Text>("price");
        _sizeText = later.OptionalRefComponent<engine::Text>("size");
        _fakeValueText = later.OptionalRefComponent<engine::Text>("fakeValue");
        _bestValueFrame = later.OptionalRef("bestValueFrame");
        _bestSellerFrame = later.OptionalRef("bestSellerFrame");
    });
}

void PurchasableStoreItemComponent::Initialize(const StoreItemRecord& record) {
    // Throws before anything is written, so a record of the wrong kind leaves the component as it
    // was.
    const auto& item = Require<net::StorePurchasableItem>(record, "pack for sale");
    InitializeBase(item);
    _storeId = item.storeId;
    if (_priceText != nullptr) {
        _priceText->SetText(item.localizedPrice);
    }
    if (_sizeText != nullptr) {
        if (auto* localized = dynamic_cast<lobby::LocalizedText*>(_sizeText)) {
            localized->SetAuthoredText(item.packSize);
            localized->SetLocalizationKey("store.size." + item.packSize);
        } else {
            _sizeText->SetText(item.packSize);
        }
    }
    if (_fakeValueText != nullptr) {
        _fakeValueText->SetText(std::to_string(item.fakeValue));
        // The usual amount means something only beside another amount: a pack without a discount shows one.
        _fakeValueText->GetNode().SetActive(item.fakeValue > 0 && item.fakeValue != item.value);
    }
    if (_bestValueFrame != nullptr) {
        _bestValueFrame->SetActive(item.bestValue);
    }
    if (_bestSellerFrame != nullptr) {
        _bestSellerFrame->SetActive(false);
    }
}

BuyProductEventArgs PurchasableStoreItemComponent::ClickRecord() const {
    return {ProductType(), _storeId, ProductId()};
}

} // namespace cardroom::economy
