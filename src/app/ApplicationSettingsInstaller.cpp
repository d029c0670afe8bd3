#include "app/ApplicationSettingsInstaller.h"

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/di/Context.h"
#include "engine/runtime/FrameLoop.h"
#include "reporting/AnalyticsEventLogger.h"

namespace cardroom::app {

ApplicationSettingsInstaller ApplicationSettingsInstaller::Load(engine::Resources& resources) {
    auto record = resources.LoadRecord<Record>(RESOURCE_PATH);
    return ApplicationSettingsInstaller(record.value_or(Record{}));
}

void ApplicationSettingsInstaller::InstallBindings(engine::Context& context, engine::FrameLoop& loop,
                                                   bool isDebugBuild) const {
    loop.SetTargetFrameRate(_record.framerate > 0 ? _record.framerate : 60);
    // The screen never dims or sleeps: the SDL backend keeps the screen saver off while the window is open.
    reporting::AnalyticsEventLogger::SetDebugLogging(isDebugBuild);
    context.Bind<shell::CommonAnimationParameters>().FromInstance(std::make_shared<shell::CommonAnimationParameters>(
        _record.commonAnimationParameters.currenciesAnimationDuration));
}

} // namespace cardroom::app
