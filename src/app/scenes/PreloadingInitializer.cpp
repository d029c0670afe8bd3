/*
 * Starts the reporting and localization services, requests the scene's assets and, once they are
 * in, schedules the move to the loading scene. The timer's handle is kept as a member so that
 * OnDispose can drop a move still pending.
 */
#include "app/scenes/PreloadingInitializer.h"

#include "app/LanguageMemory.h"
#include "engine/runtime/TimerScheduler.h"
#include "engine/settings/Settings.h"
#include "lobby/LocalizationController.h"
#include "reporting/CrashReporter.h"
#include "reporting/PushNotifications.h"
#include "session/ISettingsModel.h"
#include "shell/ISceneLoader.h"
#include "shell/SceneType.h"

namespace cardroom::app {

PreloadingInitializer::PreloadingInitializer(const shell::SceneAssetServices& services,
                                             shell::ISceneLoader& sceneLoader,
                                             session::ISettingsModel& settingsModel,
                                             engine::TimerScheduler& timers, const engine::Settings& settings,
                                             LanguageMemory& languageMemory)
    : shell::SceneInitializer(shell::SceneType::Preloading, 1.0f, services), _sceneLoader(sceneLoader),
      _settingsModel(settingsModel), _languageMemory(languageMemory), _timers(timers),
      _pushApplicationId(settings.pushApplicationId) {
}

void PreloadingInitializer::OnInitialize() {
    // Started first, so that the steps after it run with the crash reporter already on.
    reporting::CrashReporter::Start();
    // value_or evaluates its argument even when a language is remembered, so the settings model
    // must be readable here in both cases.
    lobby::LocalizationController::Initialize(
        _languageMemory.Remembered().value_or(_settingsModel.Language().Value()));
    reporting::PushNotifications::Start(_pushApplicationId);
    LoadSceneAssets();
}

void PreloadingInitializer::OnSceneAssetsLoaded() {
    shell::SceneInitializer::OnSceneAssetsLoaded();
    // The delay counts from the end of the asset load: assets that take 2 s put the move about 5 s
    // after their request.
    _timer = _timers.After(DELAY, [this] {
        _sceneLoader.LoadSceneAsync(shell::SceneNames::LOADING, platform::SceneLoadMode::Single);
    });
}

void PreloadingInitializer::OnDispose() {
    // The timer's callback captures this and must not fire after the scene has ended.
    _timer.Dispose();
}

} // namespace cardroom::app
