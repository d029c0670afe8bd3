#pragma once

#include <chrono>

namespace cardroom::platform {

// The device's vibration motor. The game asks for short pulses only while the player's vibration setting is
// on; the port does not read the setting. A device without a motor reports IsSupported() false and ignores
// the calls. Main thread.
class IVibration {
public:
    virtual ~IVibration() = default;
    virtual bool IsSupported() const = 0;
    // One pulse of about `duration` (the platform may round or clamp it); a running pulse is replaced.
    virtual void Vibrate(std::chrono::milliseconds duration) = 0;
    // Stops a running pulse.
    virtual void Cancel() = 0;
};

} // namespace cardroom::platform
