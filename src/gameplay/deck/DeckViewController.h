#pragma once

#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"
#include "match/records/DeckData.h"

#include <memory>

namespace cardroom::shell {
class AssetManager;
}

namespace cardroom::engine {
class AssetCatalogue;
class Node;
} // namespace cardroom::engine

namespace cardroom::match {
class IGameplayModel;
}

namespace cardroom::gameplay {

class DeckAsset;
class IDeckView;

// Shows the remaining deck with the trump card under it and the trump suit's icon, or the empty-deck picture
// when no card is left, following the model's DeckData; tells the hand where dealt cards start from. Made by
// the gameplay controller once the card pool is ready (context.Create<DeckViewController>()).
class DeckViewController final : public engine::IDisposable {
public:
    CARDROOM_INJECT(match::IGameplayModel&, shell::AssetManager&, engine::AssetCatalogue&);
    DeckViewController(match::IGameplayModel& model, shell::AssetManager& assetManager,
                       engine::AssetCatalogue& sprites);
    ~DeckViewController() override;
    DeckViewController(const DeckViewController&) = delete;
    DeckViewController& operator=(const DeckViewController&) = delete;

    // Reads the deck asset "CardData", keeps the view and follows the model's DeckData.
    void Initialize(IDeckView& view);
    void Dispose() override;

    // The deck view's node (throws std::logic_error before Initialize).
    engine::Node& Origin() const;

private:
    void OnDeckData(const match::DeckData& deckData);

    match::IGameplayModel& _model;
    shell::AssetManager& _assetManager;
    engine::AssetCatalogue& _sprites;
    std::shared_ptr<const DeckAsset> _deck;
    IDeckView* _view = nullptr;
    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::gameplay
