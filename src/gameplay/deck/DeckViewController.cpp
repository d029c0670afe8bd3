/*
 * Reads the card sprites' asset in Initialize and then updates the deck view from each non-null
 * DeckData the model publishes. Sprites and stack are handled apart: without a readable asset the
 * trump stays as the view has it, while the switch between the stack and the empty picture still
 * works.
 */
#include "gameplay/deck/DeckViewController.h"

#include "shell/AssetManager.h"
#include "log/Lumbermill.h"
#include "engine/assets/AssetCatalogue.h"
#include "gameplay/cards/DeckAsset.h"
#include "gameplay/deck/IDeckView.h"
#include "match/IGameplayModel.h"

#include <stdexcept>

namespace cardroom::gameplay {

DeckViewController::DeckViewController(match::IGameplayModel& model, shell::AssetManager& assetManager,
                                       engine::AssetCatalogue& sprites)
    : _model(model), _assetManager(assetManager), _sprites(sprites) {
}

DeckViewController::~DeckViewController() {
    Dispose();
}

void DeckViewController::Initialize(IDeckView& view) {
    const std::string* text = _assetManager.GetLoadedObjectByKey<std::string>(DeckAsset::KEY);
    if (text != nullptr) {
        auto read = DeckAsset::Read(*text, _sprites);
        if (read.value) {
            _deck = std::move(read.value);
        } else {
            log::Lumbermill::LogError(std::string("Deck: the deck data cannot be read: ") + read.error);
        }
    }
    _view = &view;
    // The view is stored before this point because the handler dereferences it; disposing first
    // keeps a repeated Initialize from subscribing twice.
    _subscriptions.Dispose();
    _subscriptions += _model.DeckData().ObserveOnMainThread().Subscribe(
        [this](const match::DeckDataPtr& deckData) {
            if (deckData) {
                OnDeckData(*deckData);
            }
        });
}

// Leaves the view pointer set, so Origin still answers afterwards.
void DeckViewController::Dispose() {
    _subscriptions.Dispose();
    _deck.reset();
}

engine::Node& DeckViewController::Origin() const {
    if (_view == nullptr) {
        throw std::logic_error("DeckViewController: Origin before Initialize");
    }
    return _view->Transform();
}

void DeckViewController::OnDeckData(const match::DeckData& deckData) {
    if (_deck) {
        _view->SetTrumpIcon(_deck->GetTrumpIconBySuit(deckData.trumpSuit));
        // An empty trump code keeps the card sprite set before; the suit's icon is updated either
        // way.
        if (!deckData.trump.empty()) {
            _view->SetTrumpCard(_deck->GetCardSprite(deckData.trump));
        }
    }
    if (deckData.deckCount != 0) {
        _view->SetEmptyDeckEnabled(false);
        _view->SetDeckEnabled(true);
    } else {
        _view->SetDeckEnabled(false);
        _view->SetEmptyDeckEnabled(true);
    }
}

} // namespace cardroom::gameplay
