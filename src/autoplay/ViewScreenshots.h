#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace cardroom::ui {
class IView;
}

namespace cardroom::autoplay {

class AutoplayBackend;

// A PNG each time a screen, pop-up or panel of any scene finishes opening, named by a sequence number and the
// view ("0007-LobbyScreen.png"), in a folder made if missing. The picture's drawing is not counted as frame
// time. Main thread only.
class ViewScreenshots {
public:
    using SaveScreenshot = std::function<bool(const std::string& path)>;

    ViewScreenshots(std::filesystem::path directory, SaveScreenshot save, AutoplayBackend* backend);
    ~ViewScreenshots();
    ViewScreenshots(const ViewScreenshots&) = delete;
    ViewScreenshots& operator=(const ViewScreenshots&) = delete;

    int Written() const { return _written; }
    // Pictures that could not be written (each is logged).
    int Failed() const { return _failed; }

    // "LoginScreen(Android)" -> "LoginScreen-Android".
    static std::string FileNameOf(const std::string& viewName);

private:
    void OnViewShown(const ui::IView& view);

    std::filesystem::path _directory;
    SaveScreenshot _save;
    AutoplayBackend* _backend;
    int _sequence = 0;
    int _written = 0;
    int _failed = 0;
    std::uint64_t _listener = 0;
};

} // namespace cardroom::autoplay
