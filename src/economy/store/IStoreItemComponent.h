#pragma once

#include <string>
#include <variant>

#include "economy/store/BuyProductEventArgs.h"
#include "engine/scenegraph/Event.h"
#include "net/responses/StoreFreeItem.h"
#include "net/responses/StorePurchasableItem.h"

namespace cardroom::engine {
class RectTransform;
}

namespace cardroom::economy {

// One store item as its component takes it: a pack for sale or a free item.
using StoreItemRecord = std::variant<net::StorePurchasableItem, net::StoreFreeItem>;

// The component on the root of an item template of the store.
class IStoreItemComponent {
public:
    virtual ~IStoreItemComponent() = default;
    virtual engine::RectTransform& Transform() const = 0;
    virtual const std::string& ProductType() const = 0;
    virtual const std::string& ProductId() const = 0;
    // Raised when the item's button is pressed.
    virtual engine::Event<BuyProductEventArgs>& OnClick() = 0;
    // Shows the item. An item of another record kind than the component's raises std::invalid_argument.
    virtual void Initialize(const StoreItemRecord& item) = 0;
    virtual void SetInteractable(bool interactable) = 0;
    // The catalogue key of the template the component was made from.
    virtual const std::string& TemplateKey() const = 0;
    // The item's tab has shown its items again.
    virtual void OnShown() {}
};

} // namespace cardroom::economy
