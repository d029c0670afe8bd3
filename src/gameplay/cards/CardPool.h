#pragma once

#include "engine/di/Lifecycle.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Lifetime.h"
#include "gameplay/cards/ICardPool.h"

#include <memory>
#include <vector>

namespace cardroom::shell {
class AssetManager;
}

namespace cardroom::engine {
class ISpriteProvider;
class Node;
class Scene;
} // namespace cardroom::engine

namespace cardroom::gameplay {

class DeckAsset;

// The card pool of a gameplay scene. Initialize instantiates the template "Card" once per entry of the deck
// asset "CardData" and three times more as placeholders; the instances arrive through the asset manager and
// Initialized turns true with the last of them. Its node "CardsContainer" belongs to the scene.
class CardPool final : public ICardPool, public engine::IDisposable {
public:
    static constexpr const char* PLACEHOLDER_CARD_NAME = "placeholder";
    static constexpr const char* CARD_TEMPLATE = "Card";
    static constexpr std::size_t REGULAR_CARDS = 36;
    static constexpr std::size_t PLACEHOLDER_CARDS = 3;

    CardPool(shell::AssetManager& assetManager, const engine::ISpriteProvider& sprites, engine::Scene& scene);
    ~CardPool() override;
    CardPool(const CardPool&) = delete;
    CardPool& operator=(const CardPool&) = delete;

    engine::ReactiveProperty<bool>& Initialized() override { return _initialized; }
    ICardView& GetCardWithCode(const std::string& code) override;
    TurnDataCardPair GetPairForTurnData(const match::TurnDataCard& turnDataCard) override;
    ICardView& GetPlaceholderCard() override;
    void Initialize() override;
    void ResetAllCards() override;
    bool IsReleased() const override { return _released; }
    void Dispose() override;

    // The deck asset read by Initialize (null before, or when it could not be read).
    const DeckAsset* Deck() const { return _deck.get(); }
    const std::vector<ICardView*>& Cards() const { return _pool; }
    const std::vector<ICardView*>& PlaceholderCards() const { return _placeholderCards; }
    engine::Node* Container() const;

private:
    void OnCardDestroyed();
    void OnInstanceArrived(ICardView& card, const engine::Sprite& sprite, const std::string& code);

    shell::AssetManager& _assetManager;
    const engine::ISpriteProvider& _sprites;
    engine::Scene& _scene;
    std::vector<ICardView*> _pool;
    std::vector<ICardView*> _placeholderCards;
    bool _released = false;
    engine::Node* _container = nullptr;
    std::shared_ptr<DeckAsset> _deck;
    engine::ReactiveProperty<bool> _initialized{false};
    engine::Lifetime _lifetime;
};

} // namespace cardroom::gameplay
