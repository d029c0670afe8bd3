#pragma once

#include "match/IGameplayModel.h"

#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"
#include "gameplay/deck/BitaConfiguration.h"

namespace cardroom::engine {
class Node;
class Resources;
class Scene;
} // namespace cardroom::engine

namespace cardroom::match {
class IGameplayModel;
}

namespace cardroom::gameplay {

class BitaView;
class ICardPool;
class ICardView;

// Takes the table's cards to the discard pile when a round ends in a discard ("bita"): each card is gathered
// face down in the middle of the table, then shrinks away into the pile after a short pause. Made by the
// gameplay controller once the card pool is ready (context.Create<BitaController>()).
class BitaController final : public engine::IDisposable {
public:
    static constexpr const char* CONFIG_PATH = "Configurations/BitaConfiguration";

    CARDROOM_INJECT(match::IGameplayModel&, ICardPool&, engine::Resources&, engine::Scene&);
    BitaController(match::IGameplayModel& model, ICardPool& cardPool, engine::Resources& resources,
                   engine::Scene& scene);
    ~BitaController() override;
    BitaController(const BitaController&) = delete;
    BitaController& operator=(const BitaController&) = delete;

    // Keeps the view, loads the configuration, makes the node "BitaCards" and follows the model's round ends.
    void Initialize(BitaView& view);
    void Dispose() override;

    // For tests and tools.
    engine::Node* Container() const { return _container; }
    const BitaConfiguration& Configuration() const { return _config; }

private:
    // The cards of the table the round ended on go to the pile.
    void OnRoundEnd(const match::TurnDataPtr& table);
    void Discard(ICardView& card);

    match::IGameplayModel& _model;
    ICardPool& _cardPool;
    engine::Resources& _resources;
    engine::Scene& _scene;
    BitaView* _view = nullptr;
    BitaConfiguration _config;
    engine::Node* _container = nullptr;
    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::gameplay
