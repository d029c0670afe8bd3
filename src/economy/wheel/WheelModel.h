#pragma once

#include "economy/wheel/IWheelModel.h"

namespace cardroom::economy {

class WheelModel final : public IWheelModel {
public:
    engine::ReactiveProperty<WheelDataPtr>& Data() override { return _data; }
    void Reset() override { _data.SetValue(nullptr); }
    net::StoreFreeItem ConvertToStoreFreeItem() const override;

    // 2000 without data or without a spin allowed; otherwise the largest amount of the gold sectors whose text
    // is a whole number (0 when none is).
    int MaxReward() const;

private:
    engine::ReactiveProperty<WheelDataPtr> _data{nullptr};
};

} // namespace cardroom::economy
