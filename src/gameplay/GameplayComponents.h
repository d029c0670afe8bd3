#pragma once

namespace cardroom::engine {
class ComponentRegistry;
class Context;
} // namespace cardroom::engine

namespace cardroom::gameplay {

// Registers the template components of the gameplay screen, its seats, the options panel, the chat panel and
// its items, and the pop-ups of a match.
void RegisterGameplayComponents(engine::ComponentRegistry& registry);

// Binds, in the gameplay scene's context, what the screen's controllers share: the messaging model, the HUD
// access, the picture download, and the flights of a taken table.
void InstallGameplayPresentation(engine::Context& context);

} // namespace cardroom::gameplay
