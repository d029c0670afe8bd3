#pragma once

#include <optional>
#include <string>

#include "economy/store/BaseStoreItemComponent.h"
#include "engine/json/Json.h"
#include "engine/reactive/Subscription.h"

namespace cardroom::engine {
class Node;
}

namespace cardroom::economy {

// The rewarded video of the free tab. Available, its button can be pressed and its icon is the available
// sprite; otherwise the button cannot be pressed, the icon is the not-available sprite, and the timer
// container (reference "timerContainer") shows, in the timer text (reference "timer"), the time left until
// the item's ready time, as "hh:mm:ss" (days dropped), once per second on the main thread. The timer stops
// when the item is hidden and starts again when its tab shows it again or when it is initialised again.
// Template values: "availableIconSprite", "notAvailableIconSprite"; reference "icon".
class WatchStoreItemComponent : public BaseStoreItemComponent {
public:
    ~WatchStoreItemComponent() override;

    void Initialize(const StoreItemRecord& item) override;
    void OnShown() override;
    void SetServices(const StoreItemServices& services) override { _services = services; }
    void Configure(engine::ComponentBuildContext& context) override;

    bool IsInitialized() const { return _isInitialized; }
    bool IsTimerRunning() const { return _timer.IsActive(); }

    // "hh:mm:ss" of the time from `now` to `ready`: hours 0 to 23 (whole days dropped), nothing below zero.
    static std::string FormatRemaining(const engine::json::DateTimeOffset& ready,
                                       const engine::json::DateTimeOffset& now);

private:
    void StartTimer();
    void Tick();
    void WriteTimerText();
    void Stop();

    StoreItemServices _services;
    engine::Text* _timerText = nullptr;
    engine::Node* _timerContainer = nullptr;
    std::optional<engine::json::DateTimeOffset> _readyDate;
    bool _available = false;
    bool _isInitialized = false;
    engine::Subscription _timer;
};

} // namespace cardroom::economy
