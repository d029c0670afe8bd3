#pragma once

namespace cardroom::engine {
class ComponentRegistry;
class Context;
class FrameLoop;
} // namespace cardroom::engine

namespace cardroom::economy {

// The economy's view components, for the game's component registry. `frameLoop` is the application's (it
// times the reward chest and runs the rate-us pop-up's fades); it must outlive the registry's instances.
void RegisterEconomyComponents(engine::ComponentRegistry& registry, engine::FrameLoop& frameLoop);
// Application-wide: the player's local time, the store model, the wheel model and the store service.
void InstallEconomyBindings(engine::Context& application);
// Application-wide, on first use (in a scene that has loaded the HUD's pictures): the currency particles
// from the resource "ParticlesAnimator", flying to the HUD positions of the in-game model.
void BindParticlesAnimator(engine::Context& application);
// The lobby scene's wheel service (eager), which fetches the wheel data, and the HUD's way to the wheel.
void InstallWheelBindings(engine::Context& lobbyScene);
// The lobby scene: the not-enough pop-ups as the lobby's answers to a player who cannot pay, the HUD's
// way to the store panel, the store's item factory, the rewarded video (model, service, the ad network and
// its manager), the notification and level-up queues with the lobby's checks for them, and the offers with
// the rate-us pop-up.
void InstallEconomyLobbyBindings(engine::Context& lobbyScene);

} // namespace cardroom::economy
