/*
 * Fills the scene with card views once and lends them out by reference from then on. Initialize
 * reads the deck asset and asks for one instance per entry plus the placeholders;
 * OnInstanceArrived names, hides and files each arrival and sets Initialized once enough are
 * there, after which the lookups can be used. The pool keeps plain pointers to cards it does not
 * own, so the lists must be emptied when a card is destroyed.
 */
#include "gameplay/cards/CardPool.h"

#include "shell/AssetManager.h"
#include "log/Lumbermill.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenemanager/Scene.h"
#include "gameplay/cards/CardView.h"
#include "gameplay/cards/DeckAsset.h"

#include <stdexcept>

namespace cardroom::gameplay {

CardPool::CardPool(shell::AssetManager& assetManager, const engine::ISpriteProvider& sprites, engine::Scene& scene)
    : _assetManager(assetManager), _sprites(sprites), _scene(scene) {
    _pool.reserve(REGULAR_CARDS);
    _placeholderCards.reserve(PLACEHOLDER_CARDS);
}

CardPool::~CardPool() {
    _lifetime.End();
}

engine::Node* CardPool::Container() const {
    return _container;
}

void CardPool::Initialize() {
    // A second call does nothing, even after a failed read, because the container is made before
    // the deck data is looked up.
    if (_container != nullptr) {
        return;
    }
    _container = &_scene.CreateRoot("CardsContainer");
    _container->SetPosition(glm::vec3(0.0f));
    _container->SetLocalScale(glm::vec3(1.0f));

    const std::string* text = _assetManager.IsLoaded(DeckAsset::KEY)
                                  ? _assetManager.GetLoadedObjectByKey<std::string>(DeckAsset::KEY)
                                  : nullptr;
    if (text == nullptr) {
        log::Lumbermill::LogError(std::string("CardPool: the deck data \"") + DeckAsset::KEY +
                                  "\" is not loaded; no card views are made");
        return;
    }
    auto read = DeckAsset::Read(*text, _sprites);
    if (!read.value) {
        log::Lumbermill::LogError(std::string("CardPool: the deck data \"") + DeckAsset::KEY +
                                  "\" cannot be read: " + read.error);
        return;
    }
    _deck = std::move(read.value);

    engine::InstantiationPlacement placement;
    placement.position = glm::vec3(0.0f);
    placement.rotation = glm::vec3(0.0f);
    auto request = [this, &placement](engine::Sprite sprite, std::string code) {
        // An instance may arrive after the pool has ended, so the callback carries a watch and
        // checks it before touching the pool; the destroyed callback does the same.
        engine::LifetimeWatch alive = _lifetime.Watch();
        _assetManager.InstantiateAsset<CardView>(
            CARD_TEMPLATE,
            [this, alive, sprite = std::move(sprite), code = std::move(code)](CardView& card) {
                if (!alive.Alive()) {
                    return;
                }
                card.SetOnDestroyed([this, alive] {
                    if (alive.Alive()) {
                        OnCardDestroyed();
                    }
                });
                OnInstanceArrived(card, sprite, code);
            },
            placement);
    };
    for (const auto& data : _deck->GetAllData()) {
        request(_deck->SpriteOf(data), data.cardCode);
    }
    for (std::size_t i = 0; i < PLACEHOLDER_CARDS; ++i) {
        request(_deck->CardPlaceholderSprite(), PLACEHOLDER_CARD_NAME);
    }
}

void CardPool::OnInstanceArrived(ICardView& card, const engine::Sprite& sprite, const std::string& code) {
    card.SetSprite(sprite);
    card.SetName(code);
    card.Hide();
    if (code == PLACEHOLDER_CARD_NAME) {
        card.SetType(CardType::Placeholder);
        _placeholderCards.push_back(&card);
        // Must come after Hide, which turns the back on for a regular card. With the type now
        // Placeholder, later calls of Hide leave the back off.
        card.SetBackSpriteEnabled(false);
        card.Transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    } else {
        _pool.push_back(&card);
    }
    // Both counts are checked at each arrival, so the order does not matter: 36 regular cards and
    // 2 placeholders still leave it false. A deck of fewer than 36 entries never sets it.
    if (_pool.size() >= REGULAR_CARDS && _placeholderCards.size() == PLACEHOLDER_CARDS) {
        _initialized.SetValue(true);
    }
}

// Called from a card's destructor. The first card to go empties both lists, so that no pointer to
// a dead card is handed out.
void CardPool::OnCardDestroyed() {
    _released = true;
    _pool.clear();
    _placeholderCards.clear();
}

// Searches by node name, which OnInstanceArrived set to the card code. Throws for an unknown code,
// and so also for a card that has not arrived yet.
ICardView& CardPool::GetCardWithCode(const std::string& code) {
    for (ICardView* card : _pool) {
        if (card->Name() == code) {
            return *card;
        }
    }
    throw std::invalid_argument("There is no Card with Code -> " + code);
}

TurnDataCardPair CardPool::GetPairForTurnData(const match::TurnDataCard& turnDataCard) {
    TurnDataCardPair pair;
    pair.attackCard = &GetCardWithCode(turnDataCard.card);
    if (!turnDataCard.defendedBy.empty()) {
        pair.defenceCard = &GetCardWithCode(turnDataCard.defendedBy);
    }
    return pair;
}

// A placeholder is free while its node is inactive. Nothing is reserved here: until the caller
// shows the card, the next call returns the same one.
ICardView& CardPool::GetPlaceholderCard() {
    for (ICardView* card : _placeholderCards) {
        if (!card->RootNode().ActiveSelf()) {
            return *card;
        }
    }
    throw std::logic_error("There are no free placeholder cards");
}

void CardPool::ResetAllCards() {
    auto reset = [this](ICardView& card) {
        card.Reset(_container);
        // Reset does not touch the placement, so it is set here without a transition; the next
        // movement then starts from InDeck.
        card.SetPlacement(CardPlacement::InDeck);
        card.Hide();
    };
    for (std::size_t i = 0; i < _pool.size(); ++i) {
        reset(*_pool[i]);
        if (i < _placeholderCards.size()) {
            reset(*_placeholderCards[i]);
        }
    }
}

void CardPool::Dispose() {
    _lifetime.End();
    _pool.clear();
    _placeholderCards.clear();
}

} // namespace cardroom::gameplay
