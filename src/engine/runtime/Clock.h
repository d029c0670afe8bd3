#pragma once

#include <chrono>

namespace cardroom::engine {

using Seconds = std::chrono::duration<double>;

// The frame loop's source of time. A real clock follows the steady clock; a virtual one moves only when told.
class IClock {
public:
    virtual ~IClock() = default;
    virtual Seconds Now() const = 0;
    virtual bool IsVirtual() const = 0;
    // Moves a virtual clock on; a real clock ignores it.
    virtual void Advance(Seconds by) { (void)by; }
};

class RealClock final : public IClock {
public:
    Seconds Now() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
    bool IsVirtual() const override { return false; }
};

// Tests and the headless host step it; the frame loop advances it by one frame time per frame it runs.
class VirtualClock final : public IClock {
public:
    Seconds Now() const override { return _now; }
    bool IsVirtual() const override { return true; }
    void Advance(Seconds by) override { _now += by; }

private:
    Seconds _now{0};
};

} // namespace cardroom::engine
