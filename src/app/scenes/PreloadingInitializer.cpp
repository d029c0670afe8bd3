#include "app/scenes/PreloadingInitializer.h"

#include "shell/ISceneLoader.h"
#include "shell/SceneType.h"
#include "engine/runtime/TimerScheduler.h"
#include "engine/settings/Settings.h"
#include "lobby/LocalizationController.h"
#include "reporting/CrashReporter.h"
#include "reporting/PushNotifications.h"
#include "session/ISettingsModel.h"

namespace cardroom::app {

PreloadingInitializer::PreloadingInitializer(const shell::SceneAssetServices& services, shell::ISceneLoader& sceneLoader,
                                             session::ISettingsModel& settingsModel,
                                             engine::TimerScheduler& timers, const engine::Settings& settings)
    : shell::SceneInitializer(shell::SceneType::Preloading, 1.0f, services), _sceneLoader(sceneLoader),
      _settingsModel(settingsModel), _timers(timers), _pushApplicationId(settings.pushApplicationId) {
}

void PreloadingInitializer::OnInitialize() {
    reporting::CrashReporter::Start();
    lobby::LocalizationController::Initialize(_settingsModel.Language().Value());
    reporting::PushNotifications::Start(_pushApplicationId);
    LoadSceneAssets();
}

void PreloadingInitializer::OnSceneAssetsLoaded() {
    shell::SceneInitializer::OnSceneAssetsLoaded();
    _timer = _timers.After(
        DELAY, [this] { _sceneLoader.LoadSceneAsync(shell::SceneNames::LOADING, platform::SceneLoadMode::Single); });
}

void PreloadingInitializer::OnDispose() {
    _timer.Dispose();
}

} // namespace cardroom::app
