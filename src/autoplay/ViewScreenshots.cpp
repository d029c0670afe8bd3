/*
 * Saves a picture whenever the window manager reports a view as shown, through a save function the
 * owner supplies. The listener lives as long as the object, and each event numbers, names and
 * saves one picture, then counts it as written or failed. The CPU time spent on saving is handed
 * to the backend, when there is one, to be left out of the frame.
 */
#include "autoplay/ViewScreenshots.h"

#include "autoplay/AutoplayBackend.h"
#include "autoplay/ProcessStatistics.h"
#include "engine/log/Log.h"
#include "engine/scenegraph/Node.h"
#include "ui/IView.h"
#include "ui/WindowManager.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace cardroom::autoplay {

ViewScreenshots::ViewScreenshots(std::filesystem::path directory, SaveScreenshot save, AutoplayBackend* backend)
    : _directory(std::move(directory)), _save(std::move(save)), _backend(backend) {
    std::error_code ec;
    std::filesystem::create_directories(_directory, ec);
    // A folder that cannot be made is logged and not thrown, and the object goes on listening.
    if (ec) {
        engine::Log::Error("Screenshots: the folder " + _directory.string() + " cannot be made: " + ec.message());
    }
    _listener = ui::WindowManager::OnAnyViewShown().AddListener([this](const ui::IView& view) { OnViewShown(view); });
}

ViewScreenshots::~ViewScreenshots() {
    ui::WindowManager::OnAnyViewShown().RemoveListener(_listener);
}

// A run of other characters becomes one dash, with none at either end: "Shop: Gold!" gives
// "Shop-Gold", and a name with nothing usable gives "View".
std::string ViewScreenshots::FileNameOf(const std::string& viewName) {
    std::string out;
    for (const char c : viewName) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') {
            out += c;
        } else if (!out.empty() && out.back() != '-') {
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') {
        out.pop_back();
    }
    return out.empty() ? "View" : out;
}

void ViewScreenshots::OnViewShown(const ui::IView& view) {
    char number[16];
    // The number rises before the save is tried, so a failed picture leaves a gap and no number is
    // used twice in a run.
    std::snprintf(number, sizeof number, "%04d-", ++_sequence);
    const auto path = _directory / (number + FileNameOf(view.RootNode().Name()) + ".png");
    const double before = ProcessStatistics::ProcessCpuMilliseconds();
    // An empty save function counts as a failure; calling it would throw.
    const bool saved = _save && _save(path.string());
    if (_backend != nullptr) {
        _backend->ExcludeFromFrame(ProcessStatistics::ProcessCpuMilliseconds() - before);
    }
    if (saved) {
        ++_written;
    } else {
        ++_failed;
        engine::Log::Error("Screenshots: " + path.string() + " could not be written");
    }
}

} // namespace cardroom::autoplay
