/*
 * Fills the store's wheel item from a free-item record, first the shared base part and then the
 * availability display, and reports a click with the wheel type and two empty strings.
 */
#include "economy/store/WheelStoreItemComponent.h"

#include "economy/store/StoreModel.h"

namespace cardroom::economy {

void WheelStoreItemComponent::Configure(engine::ComponentBuildContext& context) {
    BaseStoreItemComponent::Configure(context);
    ConfigureAvailabilityIcon(context);
}

void WheelStoreItemComponent::Initialize(const StoreItemRecord& record) {
    const auto& item = Require<net::StoreFreeItem>(record, "free item");
    InitializeBase(item);
    ShowAvailability(item.available);
}

BuyProductEventArgs WheelStoreItemComponent::ClickRecord() const {
    return {StoreItemType::Wheel, "", ""};
}

} // namespace cardroom::economy
