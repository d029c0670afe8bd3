#pragma once

#include "economy/store/BaseStoreItemComponent.h"

namespace cardroom::economy {

// The wheel of fortune in the free tab: its icon (reference "icon") is the available or the not-available
// sprite ("availableIconSprite", "notAvailableIconSprite"), and its button can be pressed exactly when a
// spin is available. Its click record is "wheel" with empty ids.
class WheelStoreItemComponent : public BaseStoreItemComponent {
public:
    void Initialize(const StoreItemRecord& item) override;
    void Configure(engine::ComponentBuildContext& context) override;

protected:
    BuyProductEventArgs ClickRecord() const override;

};

} // namespace cardroom::economy
