#pragma once

#include "engine/reactive/ReactiveProperty.h"

namespace cardroom::lobby {

// The store as the HUD's buttons reach it; bound in the scenes that have a store panel. Without it the store
// and currencies buttons only play their sound.
class IHudStore {
public:
    virtual ~IHudStore() = default;
    // True from the end of the panel's show animation to the end of its hide animation.
    virtual engine::ReactiveProperty<bool>& IsStoreOpen() = 0;
    // Opens the store panel; on the gold tab when asked, else on the tab it opened on last.
    virtual void OpenStore(bool onGoldTab) = 0;
    virtual void CloseStore() = 0;
};

} // namespace cardroom::lobby
