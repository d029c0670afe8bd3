/*
 * Shows a free item that becomes available at a given time, with a countdown until then.
 * Initialize takes the data and, for an item not yet available, starts a timer that rewrites the
 * text every second. The timer stops itself when a tick finds the node hidden, and OnShown starts
 * it again unless it is still active. _isInitialized keeps OnShown from starting a countdown
 * before there is data.
 */
#include "economy/store/WatchStoreItemComponent.h"

#include <chrono>
#include <cstdio>

#include "economy/store/LocalTime.h"
#include "engine/canvas/Text.h"
#include "engine/runtime/TimerScheduler.h"
#include "engine/scenegraph/Node.h"
#include "lobby/LocalizedText.h"

namespace cardroom::economy {

WatchStoreItemComponent::~WatchStoreItemComponent() {
    // The timer's callback captures this, so it must not outlive the component.
    _timer.Dispose();
}

void WatchStoreItemComponent::Configure(engine::ComponentBuildContext& context) {
    BaseStoreItemComponent::Configure(context);
    ConfigureAvailabilityIcon(context);
    context.Later([this](engine::ComponentBuildContext& later) {
        _timerText = later.OptionalRefComponent<engine::Text>("timer");
        _timerContainer = later.OptionalRef("timerContainer");
    });
}

void WatchStoreItemComponent::Initialize(const StoreItemRecord& record) {
    const auto& item = Require<net::StoreFreeItem>(record, "free item");
    InitializeBase(item);
    // An earlier countdown ends before the new data is written, so a component that is initialized
    // again has one timer at most.
    Stop();
    _readyDate = item.readyDate;
    _available = item.available;
    if (_timerContainer != nullptr) {
        _timerContainer->SetActive(!_available);
    }
    _isInitialized = true;
    ShowAvailability(_available);
    if (!_available) {
        StartTimer();
    }
}

void WatchStoreItemComponent::OnShown() {
    if (_isInitialized && !_available && !_timer.IsActive()) {
        StartTimer();
    }
}

void WatchStoreItemComponent::StartTimer() {
    if (_services.timers == nullptr || _services.localTime == nullptr) {
        return;
    }
    // The text is right from the start; then it follows the clock once per second.
    WriteTimerText();
    _timer = _services.timers->Every(std::chrono::seconds(1), [this](int) { Tick(); });
}

void WatchStoreItemComponent::Tick() {
    if (!GetNode().ActiveInHierarchy()) {
        // Hidden with its tab or with the panel: nobody reads it until it is shown again.
        _timer.Dispose();
        return;
    }
    WriteTimerText();
}

void WatchStoreItemComponent::WriteTimerText() {
    // Without a ready date there is nothing to count down to, and the text stays as it is.
    if (_timerText == nullptr || !_readyDate) {
        return;
    }
    const std::string text = FormatRemaining(*_readyDate, _services.localTime->Now());
    if (auto* localized = dynamic_cast<lobby::LocalizedText*>(_timerText)) {
        localized->SetText(text);
    } else {
        _timerText->SetText(text);
    }
}

void WatchStoreItemComponent::Stop() {
    _timer.Dispose();
    _isInitialized = false;
}

std::string WatchStoreItemComponent::FormatRemaining(const engine::json::DateTimeOffset& ready,
                                                     const engine::json::DateTimeOffset& now) {
    using namespace std::chrono;
    // To the nearest second: a tick a frame late still shows the second it stands for.
    auto left = round<seconds>(ready.time - now.time);
    // A ready time already past counts as zero and gives 00:00:00.
    if (left.count() < 0) {
        left = seconds(0);
    }
    // Whole days are cut off, which keeps the hours under 24 and the text at eight characters:
    // 3725 s gives 01:02:05, and 90000 s gives 01:00:00.
    const long long total = left.count() % (24 * 3600);
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

} // namespace cardroom::economy
