/*
 * Binds the sign-in data mapper and the sign-in coordinator into the loading scene's context, both
 * non-lazy, so that neither waits for another object to ask for it before it is created.
 */
#include "session/ui/LoadingSceneInstaller.h"

#include "shell/LoadingProgressView.h"
#include "engine/assets/Resources.h"
#include "engine/di/Context.h"
#include "engine/runtime/TimerScheduler.h"
#include "net/NetworkService.h"
#include "platform/KeyStore.h"
#include "session/IProfileModel.h"
#include "session/ISettingsModel.h"
#include "session/SessionService.h"
#include "session/SignInDataMapper.h"
#include "session/ui/SignInCoordinator.h"
#include "ui/IWindowManager.h"

namespace cardroom::session {

void InstallLoadingSceneBindings(engine::Context& loadingScene) {
    loadingScene.Bind<SignInDataMapper>().NonLazy();
    loadingScene.Bind<SignInCoordinator>().NonLazy();
}

} // namespace cardroom::session
