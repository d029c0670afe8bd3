#pragma once

namespace cardroom::engine {
class ComponentRegistry;
class Context;
} // namespace cardroom::engine

namespace cardroom::lobby {

// Registers the template components of the lobby, the HUD, the option menu and the settings, profile and
// message pop-ups.
void RegisterLobbyComponents(engine::ComponentRegistry& registry);

// The lobby scene's own bindings: the lobby model, the not-enough answers (the plain message until the
// economy binds its pop-ups) and the checks for pending rewards (none without the economy).
void InstallLobbyBindings(engine::Context& lobbyScene);

} // namespace cardroom::lobby
