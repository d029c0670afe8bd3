/*
 * Keeps the player's hand in step with the model: card data is merged into an ordered list of
 * pooled cards, which the container then lays out as a fan, and valid-card data decides which of
 * them are lit and have their colliders on. Initialize builds the container before the
 * subscriptions, because handling card data dereferences it. The list holds plain pointers to
 * cards from the pool, so the model's handlers check that the pool is not released before touching
 * them.
 */
#include "gameplay/hand/HandController.h"

#include "engine/assets/Resources.h"
#include "engine/di/Context.h"
#include "engine/process/ApplicationEvents.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/Scene.h"
#include "gameplay/ConfigValues.h"
#include "gameplay/cards/ICardPool.h"
#include "gameplay/cards/ICardView.h"
#include "gameplay/cards/ScenePoint.h"
#include "gameplay/deck/DeckViewController.h"
#include "gameplay/hand/HandCardsContainer.h"
#include "match/IGameplayModel.h"

#include <algorithm>

namespace cardroom::gameplay {

HandController::HandController(DeckViewController& deckViewController, match::IGameplayModel& model,
                               ICardPool& cardPool, engine::Resources& resources, engine::Scene& scene,
                               engine::FrameLoop& frameLoop, engine::ApplicationEvents& applicationEvents)
    : _deckViewController(deckViewController), _model(model), _cardPool(cardPool), _resources(resources),
      _scene(scene), _frameLoop(frameLoop), _applicationEvents(applicationEvents) {
}

std::shared_ptr<HandController> HandController::Create(engine::Context& context,
                                                       DeckViewController& deckViewController) {
    return std::make_shared<HandController>(
        deckViewController, context.Resolve<match::IGameplayModel>(), context.Resolve<ICardPool>(),
        context.Resolve<engine::Resources>(), context.Resolve<engine::Scene>(), context.Resolve<engine::FrameLoop>(),
        context.Resolve<engine::ApplicationEvents>());
}

HandController::~HandController() {
    Dispose();
}

void HandController::Initialize() {
    // Dispose keeps the container, so a call made after it returns here too and subscribes to
    // nothing.
    if (_container) {
        return;
    }
    _config = HandConfiguration::Read(config::Load(_resources, CONFIG_PATH));
    _container = std::make_unique<HandCardsContainer>(_scene, _config, ScreenTopRight());

    _subscriptions += _model.CardData().ObserveOnMainThread().Subscribe(
        [this](const match::UserCardDataPtr& hand) {
            if (!_cardPool.IsReleased()) {
                OnCardData(hand);
            }
        });
    _subscriptions += _model.ValidCards().ObserveOnMainThread().Subscribe(
        [this](const match::ValidCardsPtr& validCards) {
            if (!_cardPool.IsReleased()) {
                OnValidCards(validCards);
            }
        });
    _subscriptions += _model.GameEndData().ObserveOnMainThread().Subscribe(
        [this](const match::GameEndDataPtr& gameEnd) {
            if (gameEnd && !_cardPool.IsReleased()) {
                OnGameEnd();
            }
        });
    // A pause forgets the hand without hiding it; the next card data finds an empty list and lays
    // the whole hand out again.
    _subscriptions += _applicationEvents.OnPause().Subscribe([this](bool paused) {
        if (paused) {
            _currentCards.clear();
        }
    });
}

glm::vec3 HandController::ScreenTopRight() const {
    engine::World& world = _scene.GetWorld();
    if (engine::Camera* camera = world.MainCamera()) {
        return camera->ScreenToWorldPoint(world.ScreenSize());
    }
    // Without a camera, the engine's default view: 5.4 units up from the centre, as wide as the screen.
    const glm::vec2 size = world.ScreenSize();
    const float halfHeight = engine::Camera::kDefaultOrthographicSize;
    // With a screen of 1920 by 1080 the half-width is 5.4 * 1920 / 1080 = 9.6. A height of zero
    // cannot be divided by, so the half-width then equals the half-height.
    return {size.y > 0.0f ? halfHeight * size.x / size.y : halfHeight, halfHeight, 0.0f};
}

void HandController::OnScreenResized() {
    if (!_container) {
        return;
    }
    _container->SetScreenSizeInWorldCoordinates(ScreenTopRight());
    // The new size is stored above even when the hand is empty, ready for the next layout.
    if (!_currentCards.empty() && !_cardPool.IsReleased()) {
        _container->PlaceCards(_currentCards, _frameLoop.DeltaTime());
    }
}

void HandController::Dispose() {
    _subscriptions.Dispose();
    _currentCards.clear();
}

void HandController::OnCardData(const match::UserCardDataPtr& hand) {
    if (!hand || _model.IsGameEnded()) {
        return;
    }
    // Every code is looked up before anything moves: a hand with a code the pool does not know changes nothing.
    std::vector<ICardView*> cards;
    cards.reserve(hand->cards.size());
    for (const std::string& code : hand->cards) {
        cards.push_back(&_cardPool.GetCardWithCode(code));
    }
    // Merges new cards in without reordering those already held: with [A, B] held, the hand [A, C,
    // B] puts C at index 1. The index is capped at the list's size because a repeated card can
    // make it run ahead: for [A, A, B] and an empty list, B comes at k = 2 while the list has size
    // 1, so it goes to the end.
    for (std::size_t k = 0; k < cards.size(); ++k) {
        ICardView* card = cards[k];
        if (std::find(_currentCards.begin(), _currentCards.end(), card) != _currentCards.end()) {
            continue;
        }
        _currentCards.insert(_currentCards.begin() + static_cast<std::ptrdiff_t>(std::min(k, _currentCards.size())),
                             card);
        // Starts the card's flight at the deck. PlaceCards tests the same InDeck placement to send
        // the card face down, so the placement must not change before then.
        if (card->Placement() == CardPlacement::InDeck) {
            card->Show();
            card->Transform().SetPosition(ScenePoint(_deckViewController.Origin()));
        }
    }
    // Has to precede PlaceCards, which would pull a card that has left the hand back into the fan.
    std::erase_if(_currentCards, [&](ICardView* card) {
        return std::find(cards.begin(), cards.end(), card) == cards.end();
    });
    _container->PlaceCards(_currentCards, _frameLoop.DeltaTime());
}

void HandController::OnValidCards(const match::ValidCardsPtr& validCards) {
    if (!validCards) {
        return;
    }
    // An empty list of valid cards darkens the whole hand, whereas a null one leaves it as it was.
    for (ICardView* card : _currentCards) {
        const bool playable = std::any_of(validCards->begin(), validCards->end(),
                                          [&](const match::ValidCardData& entry) { return entry.card == card->Name(); });
        if (playable) {
            card->Highlight();
            card->SelectInHand();
            card->SetColliderEnabled(true);
        } else {
            card->Darken();
            card->SetColliderEnabled(false);
        }
    }
}

// Each card ends up bright but with its collider off, until OnValidCards turns it on again.
void HandController::ResetCards() {
    for (ICardView* card : _currentCards) {
        card->Highlight();
        card->SetColliderEnabled(false);
        card->DeselectInHand();
    }
}

void HandController::HighlightCard(ICardView& cardView) {
    cardView.ScaleTo(_config.cardHighlightScale, _config.inHandMovementDuration, engine::Ease::InQuad);
}

void HandController::UnHighlightCard(ICardView& cardView) {
    cardView.ScaleTo(_config.cardsEndScale, _config.inHandMovementDuration, engine::Ease::OutQuad);
}

void HandController::OnGameEnd() {
    for (ICardView* card : _currentCards) {
        card->Hide();
    }
    // Needed because PlaceCards shows each card it is given: a later resize would bring the hidden
    // hand back.
    _currentCards.clear();
}

} // namespace cardroom::gameplay
