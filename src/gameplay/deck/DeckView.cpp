/*
 * Turns the deck's display calls into node activation and sprite changes. Configure has to run
 * first: it binds the two nodes at once, while the two images are bound in a deferred step, so the
 * image setters tolerate a call made in between.
 */
#include "gameplay/deck/DeckView.h"

#include "engine/canvas/Image.h"
#include "engine/scenegraph/Node.h"
#include "engine/templates/ComponentRegistry.h"

namespace cardroom::gameplay {

void DeckView::Configure(engine::ComponentBuildContext& context) {
    _deck = &context.Ref("deck");
    _emptyDeck = &context.Ref("emptyDeck");
    context.Later([this](engine::ComponentBuildContext& later) {
        _trumpCard = &later.RefComponent<engine::Image>("trumpCard");
        _trumpIcon = &later.RefComponent<engine::Image>("trumpIcon");
    });
}

void DeckView::Show() {
    GetNode().SetActive(true);
}

void DeckView::Hide() {
    GetNode().SetActive(false);
}

void DeckView::SetTrumpCard(const engine::Sprite& sprite) {
    // Until the deferred step has run, the sprite is dropped, not remembered, so the caller has to
    // set it again.
    if (_trumpCard != nullptr) {
        _trumpCard->SetSprite(sprite);
    }
}

void DeckView::SetTrumpIconEnabled(bool isEnabled) {
    if (_trumpIcon != nullptr) {
        _trumpIcon->GetNode().SetActive(isEnabled);
    }
}

void DeckView::SetTrumpIcon(const engine::Sprite& sprite) {
    if (_trumpIcon != nullptr) {
        _trumpIcon->SetSprite(sprite);
    }
}

void DeckView::SetDeckEnabled(bool isEnabled) {
    _deck->SetActive(isEnabled);
}

void DeckView::SetEmptyDeckEnabled(bool isEnabled) {
    _emptyDeck->SetActive(isEnabled);
}

} // namespace cardroom::gameplay
