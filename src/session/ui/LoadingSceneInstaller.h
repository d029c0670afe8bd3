#pragma once

namespace cardroom::engine {
class Context;
}

namespace cardroom::session {

// Binds the loading scene's sign-in into its context, after the view framework: SignInDataMapper (eager, so
// that a missing "SignInData.json" is created when the scene starts) and SignInCoordinator (eager). The
// scene's initializer calls SignInCoordinator::Start once its assets are in.
void InstallLoadingSceneBindings(engine::Context& loadingScene);

} // namespace cardroom::session
