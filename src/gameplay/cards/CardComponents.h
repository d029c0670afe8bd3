#pragma once

namespace cardroom::engine {
class ComponentRegistry;
}

namespace cardroom::gameplay {

// The template components of the cards and the table's surroundings: "CardView" (the template "Card"),
// "DeckView" and "BitaView" (parts of the gameplay screen).
void RegisterCardComponents(engine::ComponentRegistry& registry);

} // namespace cardroom::gameplay
