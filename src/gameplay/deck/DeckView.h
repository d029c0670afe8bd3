#pragma once

#include "gameplay/deck/IDeckView.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Image;
}

namespace cardroom::gameplay {

// The deck view component of the gameplay screen's template ("DeckView"). Its references:
//   "trumpCard" (Image: the trump card's face, under the stack), "trumpIcon" (Image: the trump suit's icon),
//   "deck" (node: the face-down stack), "emptyDeck" (node: the empty-deck picture).
class DeckView final : public ui::Behaviour, public IDeckView {
public:
    engine::Node& Transform() const override { return GetNode(); }
    void Show() override;
    void Hide() override;
    void SetTrumpCard(const engine::Sprite& sprite) override;
    void SetTrumpIconEnabled(bool isEnabled) override;
    void SetTrumpIcon(const engine::Sprite& sprite) override;
    void SetDeckEnabled(bool isEnabled) override;
    void SetEmptyDeckEnabled(bool isEnabled) override;

    void Configure(engine::ComponentBuildContext& context) override;

    engine::Image* TrumpCard() const { return _trumpCard; }
    engine::Image* TrumpIcon() const { return _trumpIcon; }
    engine::Node* Deck() const { return _deck; }
    engine::Node* EmptyDeck() const { return _emptyDeck; }

private:
    engine::Image* _trumpCard = nullptr;
    engine::Image* _trumpIcon = nullptr;
    engine::Node* _deck = nullptr;
    engine::Node* _emptyDeck = nullptr;
};

} // namespace cardroom::gameplay
