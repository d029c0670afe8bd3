/*
 * Ties the template names of the card, deck and discard-pile components to their classes, so that
 * the registry can build them by name.
 */
#include "gameplay/cards/CardComponents.h"

#include "gameplay/cards/CardView.h"
#include "gameplay/deck/BitaView.h"
#include "gameplay/deck/DeckView.h"
#include "ui/Behaviour.h"

namespace cardroom::gameplay {

void RegisterCardComponents(engine::ComponentRegistry& registry) {
    ui::RegisterBehaviour<CardView>(registry, "CardView");
    ui::RegisterBehaviour<DeckView>(registry, "DeckView");
    ui::RegisterBehaviour<BitaView>(registry, "BitaView");
}

} // namespace cardroom::gameplay
