#pragma once

#include "platform/Vibration.h"

namespace cardroom::engine {

// The vibration port on a desktop: there is no motor, so nothing is supported and every call does nothing.
class DesktopVibration final : public platform::IVibration {
public:
    bool IsSupported() const override { return false; }
    void Vibrate(std::chrono::milliseconds) override {}
    void Cancel() override {}
};

} // namespace cardroom::engine
