#pragma once

namespace cardroom::economy {

// The way from the store's wheel item to the wheel screen, bound in the scenes that have one.
class IStoreWheelScreen {
public:
    virtual ~IStoreWheelScreen() = default;
    // Opens the wheel screen; the HUD and the store panel are closed already.
    virtual void OpenWheelScreen() = 0;
};

} // namespace cardroom::economy
