#pragma once

#include <string>

#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/Clock.h"
#include "shell/SceneInitializer.h"

namespace cardroom::engine {
class TimerScheduler;
struct Settings;
} // namespace cardroom::engine
namespace cardroom::session {
class ISettingsModel;
}

namespace cardroom::shell {
class ISceneLoader;
}

namespace cardroom::app {

class LanguageMemory;

// The first scene: starts the crash reporter, localization (in the language the device remembers from the
// last run, else the settings model's) and the push registration, loads its assets, and 3 s after they are in
// moves on to the loading scene.
class PreloadingInitializer final : public shell::SceneInitializer {
public:
    static constexpr engine::Seconds DELAY{3.0};

    CARDROOM_INJECT(const shell::SceneAssetServices&, shell::ISceneLoader&, session::ISettingsModel&,
                    engine::TimerScheduler&, const engine::Settings&, LanguageMemory&);
    PreloadingInitializer(const shell::SceneAssetServices& services, shell::ISceneLoader& sceneLoader,
                          session::ISettingsModel& settingsModel, engine::TimerScheduler& timers,
                          const engine::Settings& settings, LanguageMemory& languageMemory);

protected:
    void OnInitialize() override;
    void OnSceneAssetsLoaded() override;
    void OnDispose() override;

private:
    shell::ISceneLoader& _sceneLoader;
    session::ISettingsModel& _settingsModel;
    LanguageMemory& _languageMemory;
    engine::TimerScheduler& _timers;
    std::string _pushApplicationId;
    engine::Subscription _timer;
};

} // namespace cardroom::app
