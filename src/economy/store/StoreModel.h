#pragma once

#include <vector>

#include "economy/store/StoreTabType.h"
#include "engine/reactive/ReactiveProperty.h"
#include "net/responses/StoreFreeItem.h"
#include "net/responses/StorePurchasableItem.h"

namespace cardroom::economy {

// The store's item types and pack sizes.
struct StoreItemType {
    static constexpr const char* Gold = "gold";
    static constexpr const char* Crystal = "crystal";
    static constexpr const char* Watch = "watch";
    static constexpr const char* Soon = "soon";
    static constexpr const char* Wheel = "wheel";
};

// What the store shows and whether it is open; one for the whole application.
class IStoreModel {
public:
    virtual ~IStoreModel() = default;
    virtual const std::vector<net::StorePurchasableItem>& GoldItems() const = 0;
    virtual const std::vector<net::StorePurchasableItem>& CrystalItems() const = 0;
    virtual const std::vector<net::StoreFreeItem>& FreeItems() const = 0;
    virtual void SetFreeItems(std::vector<net::StoreFreeItem> items) = 0;
    // The number of items of the three lists together.
    virtual int ProductsCount() const = 0;
    // The tab the store opens on.
    virtual StoreTabType ActiveTabType() const = 0;
    virtual void SetActiveTabType(StoreTabType type) = 0;
    // True from the end of the panel's show animation to the end of its hide animation.
    virtual engine::ReactiveProperty<bool>& IsStoreOpen() = 0;
    // Takes the three lists of a store answer; the store opens on the gold tab again.
    virtual void Initialize(std::vector<net::StorePurchasableItem> golds, std::vector<net::StorePurchasableItem> crystals,
                            std::vector<net::StoreFreeItem> free) = 0;
    // Drops every wheel item from the free items (after a spin).
    virtual void RemoveWheelData() = 0;
};

class StoreModel final : public IStoreModel {
public:
    const std::vector<net::StorePurchasableItem>& GoldItems() const override { return _golds; }
    const std::vector<net::StorePurchasableItem>& CrystalItems() const override { return _crystals; }
    const std::vector<net::StoreFreeItem>& FreeItems() const override { return _free; }
    void SetFreeItems(std::vector<net::StoreFreeItem> items) override {
        _free = std::move(items);
        Count();
    }
    int ProductsCount() const override { return _productsCount; }
    StoreTabType ActiveTabType() const override { return _activeTabType; }
    void SetActiveTabType(StoreTabType type) override { _activeTabType = type; }
    engine::ReactiveProperty<bool>& IsStoreOpen() override { return _isStoreOpen; }
    void Initialize(std::vector<net::StorePurchasableItem> golds, std::vector<net::StorePurchasableItem> crystals,
                    std::vector<net::StoreFreeItem> free) override;
    void RemoveWheelData() override;

private:
    void Count() { _productsCount = static_cast<int>(_golds.size() + _crystals.size() + _free.size()); }

    std::vector<net::StorePurchasableItem> _golds;
    std::vector<net::StorePurchasableItem> _crystals;
    std::vector<net::StoreFreeItem> _free;
    int _productsCount = 0;
    StoreTabType _activeTabType = StoreTabType::Gold;
    engine::ReactiveProperty<bool> _isStoreOpen{false};
};

} // namespace cardroom::economy
