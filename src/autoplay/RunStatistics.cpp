/*
 * Gathers a run's figures and formats them as text on request: frame times from the backend, move
 * round trips from its own histogram, memory from the process. It listens for opened views from
 * construction to destruction, so it must exist before the lobby opens to catch that moment. The
 * backend is held by reference and must outlive the calls to Lines.
 */
#include "autoplay/RunStatistics.h"

#include "autoplay/AutoplayBackend.h"
#include "autoplay/ProcessStatistics.h"
#include "engine/scenegraph/Node.h"
#include "ui/IView.h"
#include "ui/WindowManager.h"

#include <cstdio>

namespace cardroom::autoplay {

namespace {

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

RunStatistics::RunStatistics(const AutoplayBackend& backend) : _backend(backend) {
    _listener = ui::WindowManager::OnAnyViewShown().AddListener([this](const ui::IView& view) {
        // Only the first opening is timed; later returns to the lobby leave the value alone.
        if (!_lobbyShown && view.RootNode().Name() == "LobbyScreen") {
            _lobbyShown = ProcessStatistics::SecondsSinceProcessStart();
        }
    });
}

// The listener captures this object's address, so it must not stay registered after the object is
// gone.
RunStatistics::~RunStatistics() {
    ui::WindowManager::OnAnyViewShown().RemoveListener(_listener);
}

std::vector<std::string> RunStatistics::Lines() const {
    const auto& frames = _backend.FrameCpu();
    // A moment that has not come yet prints as 0.00 s.
    return {
        Format("stats: frame cpu p50 %.2f ms, p99 %.2f ms, max %.2f ms", frames.Percentile(0.5),
               frames.Percentile(0.99), frames.Max()),
        Format("stats: peak rss %.1f MB", ProcessStatistics::PeakResidentMegabytes()),
        Format("stats: move round trip p50 %.1f ms, p99 %.1f ms", _roundTrips.Percentile(0.5),
               _roundTrips.Percentile(0.99)),
        Format("stats: first frame %.2f s, lobby shown %.2f s", _backend.FirstFrameSeconds().value_or(0),
               _lobbyShown.value_or(0)),
    };
}

} // namespace cardroom::autoplay
