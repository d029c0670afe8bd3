#pragma once

namespace cardroom::engine {
class Context;
class Resources;
class Scene;
} // namespace cardroom::engine

namespace cardroom::app {

// The bindings of each scene's context, in their fixed order. The context's parent is the application
// context; the scene's roots exist already (the UI root with the camera and the dimmer first).
void InstallPreloadingScene(engine::Context& context);
void InstallLoadingScene(engine::Context& context, engine::Scene& scene, engine::Resources& resources);
void InstallLobbyScene(engine::Context& context, engine::Scene& scene, engine::Resources& resources);
void InstallGameplayScene(engine::Context& context, engine::Scene& scene, engine::Resources& resources);

} // namespace cardroom::app
