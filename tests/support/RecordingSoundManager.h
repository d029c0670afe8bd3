/*
 * Lets a test check which sounds were asked for, how often and in what order. Each override passes
 * its own name to Record, the one place that stores the call and notifies the sink, so a new
 * override needs the same single line.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/ISoundManager.h"

namespace cardroom::tests {

// A sound manager that plays nothing: it keeps the name of every call ("PlayLogoSound", ...) in `calls` and
// hands it to the sink, if one is given.
class RecordingSoundManager : public ui::ISoundManager {
public:
    RecordingSoundManager() = default;
    explicit RecordingSoundManager(std::function<void(std::string_view call)> sink) : _sink(std::move(sink)) {}

    std::vector<std::string> calls;
    // Compares whole names, so a misspelt one counts 0 and does not fail by itself.
    int Count(std::string_view call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    void PlayLogoSound() override { Record("PlayLogoSound"); }
    void PlayShowPopup() override { Record("PlayShowPopup"); }
    void PlayHidePopup() override { Record("PlayHidePopup"); }
    void PlaySettingsOffSound() override { Record("PlaySettingsOffSound"); }
    void PlaySettingsOnSound() override { Record("PlaySettingsOnSound"); }
    void PlayButtonTapSound() override { Record("PlayButtonTapSound"); }
    void PlayGameplayLoading() override { Record("PlayGameplayLoading"); }
    void PlayLobbyMusic() override { Record("PlayLobbyMusic"); }
    void PlayGameplayMusic() override { Record("PlayGameplayMusic"); }
    void StopEffectsSource() override { Record("StopEffectsSource"); }
    void StopMusicSource() override { Record("StopMusicSource"); }

private:
    void Record(std::string_view call) {
        // Stored before the sink runs, so a sink that looks at calls finds the current one last.
        calls.emplace_back(call);
        // The default constructor leaves the sink empty, and calling an empty std::function
        // throws.
        if (_sink) {
            _sink(call);
        }
    }

    std::function<void(std::string_view)> _sink;
};

} // namespace cardroom::tests
