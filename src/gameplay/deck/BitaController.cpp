/*
 * Listens for finished rounds and, when one ends as a discard, walks its table and sends each
 * attack card and, where there is one, its defence card to the pile. Initialize has to run first,
 * since the round-end handler uses the view and the container it sets. Each card makes two chained
 * moves, the second started from the first one's callback, and the pile's picture is switched by
 * whether the container holds cards.
 */
#include "gameplay/deck/BitaController.h"

#include "gameplay/cards/RoundEndTable.h"

#include "log/Lumbermill.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenemanager/Scene.h"
#include "gameplay/ConfigValues.h"
#include "gameplay/cards/ICardPool.h"
#include "gameplay/cards/ICardView.h"
#include "gameplay/cards/ScenePoint.h"
#include "gameplay/deck/BitaView.h"
#include "match/IGameplayModel.h"
#include "match/records/RoundEndCase.h"

namespace cardroom::gameplay {

BitaController::BitaController(match::IGameplayModel& model, ICardPool& cardPool, engine::Resources& resources,
                               engine::Scene& scene)
    : _model(model), _cardPool(cardPool), _resources(resources), _scene(scene) {
}

BitaController::~BitaController() {
    Dispose();
}

void BitaController::Initialize(BitaView& view) {
    _view = &view;
    _config = BitaConfiguration::Read(config::Load(_resources, CONFIG_PATH));
    // Kept across repeated calls, so cards already discarded stay under one root.
    if (_container == nullptr) {
        _container = &_scene.CreateRoot("BitaCards");
    }
    // Drops the earlier subscription first; otherwise a second Initialize would handle each round
    // end twice.
    _subscriptions.Dispose();
    _subscriptions += RoundEndsWithTheirTables(_model).ObserveOnMainThread().Subscribe(
        [this](const RoundEndTable& end) {
            if (end.roundEnd && end.roundEnd->cases == match::RoundEndCase::Bita && !_cardPool.IsReleased()) {
                OnRoundEnd(end.table);
            }
        });
}

void BitaController::Dispose() {
    _subscriptions.Dispose();
}

void BitaController::OnRoundEnd(const match::TurnDataPtr& table) {
    std::string text;
    if (table) {
        for (const auto& entry : *table) {
            text += (text.empty() ? "" : " | ") + entry.ToString();
        }
    }
    log::Lumbermill::LogError("Bita: " + text);
    if (table) {
        for (const auto& entry : *table) {
            TurnDataCardPair pair = _cardPool.GetPairForTurnData(entry);
            Discard(*pair.attackCard);
            if (pair.defenceCard != nullptr) {
                Discard(*pair.defenceCard);
            }
        }
    }
    // Discard reparents the cards at once, so the picture does not wait for their moves to finish;
    // a null table moves nothing but still refreshes it.
    _view->SetEnabled(_container->ChildCount() > 0);
}

void BitaController::Discard(ICardView& card) {
    card.SetBackSpriteEnabled(true);
    card.Transform().SetParent(_container, true);
    // The pile's position and the pause are copied into the callback, so it needs nothing from
    // this controller when it runs.
    const glm::vec3 pile = ScenePoint(_view->Position());
    const float interval = _config.beforeMoveToBitaInterval;
    card.GoToPlacement(CardPlacement::CenterOfTable, glm::vec3(0.0f), glm::vec3(0.0f), card.Transform().LocalScale(),
                       [pile, interval](ICardView& gathered) {
                           gathered.GoToPlacement(CardPlacement::Bita, pile, gathered.Transform().EulerAngles(),
                                                  glm::vec3(0.0f), interval, {});
                       });
}

} // namespace cardroom::gameplay
