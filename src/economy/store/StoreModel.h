#pragma once

#include "economy/store/StoreTabType.h"
#include "engine/reactive/ReactiveProperty.h"

namespace cardroom::economy {

// What the store shows and whether it is open; one for the whole application.
class IStoreModel {
public:
    virtual ~IStoreModel() = default;
    // The tab the store opens on.
    virtual StoreTabType ActiveTabType() const = 0;
    virtual void SetActiveTabType(StoreTabType type) = 0;
    // True from the end of the panel's show animation to the end of its hide animation.
    virtual engine::ReactiveProperty<bool>& IsStoreOpen() = 0;
};

class StoreModel final : public IStoreModel {
public:
    StoreTabType ActiveTabType() const override { return _activeTabType; }
    void SetActiveTabType(StoreTabType type) override { _activeTabType = type; }
    engine::ReactiveProperty<bool>& IsStoreOpen() override { return _isStoreOpen; }

private:
    StoreTabType _activeTabType = StoreTabType::Gold;
    engine::ReactiveProperty<bool> _isStoreOpen{false};
};

} // namespace cardroom::economy
