#pragma once

#include <memory>

#include "engine/reactive/ReactiveProperty.h"
#include "net/responses/StoreFreeItem.h"
#include "net/responses/WheelData.h"

namespace cardroom::economy {

using WheelDataPtr = std::shared_ptr<const net::WheelData>;

// The wheel of fortune's data as the server last sent it; one for the whole application.
class IWheelModel {
public:
    // The sectors of every wheel; the angles of the screen rest on it.
    static constexpr int SECTORS_COUNT = 12;
    // The wheel item's value without data or without a spin allowed.
    static constexpr int DEFAULT_MAX_REWARD = 2000;

    virtual ~IWheelModel() = default;
    // Empty (null) until the wheel data has arrived, and after a spin has been claimed.
    virtual engine::ReactiveProperty<WheelDataPtr>& Data() = 0;
    virtual void Reset() = 0;
    // The store's wheel item: type and id "wheel", the largest gold prize as its value, available when a spin
    // is allowed.
    virtual net::StoreFreeItem ConvertToStoreFreeItem() const = 0;
};

} // namespace cardroom::economy
