#pragma once

#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"
#include "gameplay/hand/HandConfiguration.h"
#include "match/records/UserCardData.h"
#include "match/records/ValidCardData.h"

#include <memory>
#include <vector>

namespace cardroom::engine {
class ApplicationEvents;
class Context;
class FrameLoop;
class Resources;
class Scene;
} // namespace cardroom::engine

namespace cardroom::match {
class IGameplayModel;
}

namespace cardroom::gameplay {

class DeckViewController;
class HandCardsContainer;
class ICardPool;
class ICardView;

// The player's hand: follows the model's hand, deals new cards from the deck, keeps the server's order, lays
// the fan out again on every change, marks the playable cards and raises the picked one. Made by the gameplay
// controller once the card pool is ready (Create), then initialized.
class HandController final : public engine::IDisposable {
public:
    static constexpr const char* CONFIG_PATH = "Configurations/HandConfiguration";

    HandController(DeckViewController& deckViewController, match::IGameplayModel& model, ICardPool& cardPool,
                   engine::Resources& resources, engine::Scene& scene, engine::FrameLoop& frameLoop,
                   engine::ApplicationEvents& applicationEvents);
    // The same with everything but the deck controller from the scene's container.
    static std::shared_ptr<HandController> Create(engine::Context& context, DeckViewController& deckViewController);
    ~HandController() override;
    HandController(const HandController&) = delete;
    HandController& operator=(const HandController&) = delete;

    // Loads the configuration, makes the fan's node and follows the model (a hand that exists is dealt at once).
    void Initialize();
    void Dispose() override;

    // Raises the picked card / lowers it again.
    void HighlightCard(ICardView& cardView);
    void UnHighlightCard(ICardView& cardView);
    // Every hand card back to the normal look and untappable (its scale is kept).
    void ResetCards();
    // The window changed its size: the fan is fitted to the new width and laid out again.
    void OnScreenResized();

    // For tests and tools: the hand in display order, left to right.
    const std::vector<ICardView*>& CurrentCards() const { return _currentCards; }
    HandCardsContainer* Container() const { return _container.get(); }

private:
    void OnCardData(const std::shared_ptr<const match::UserCardData>& hand);
    void OnValidCards(const std::shared_ptr<const std::vector<match::ValidCardData>>& validCards);
    void OnGameEnd();
    glm::vec3 ScreenTopRight() const;

    DeckViewController& _deckViewController;
    match::IGameplayModel& _model;
    ICardPool& _cardPool;
    engine::Resources& _resources;
    engine::Scene& _scene;
    engine::FrameLoop& _frameLoop;
    engine::ApplicationEvents& _applicationEvents;
    HandConfiguration _config;
    std::vector<ICardView*> _currentCards;
    std::unique_ptr<HandCardsContainer> _container;
    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::gameplay
