#include "gameplay/table/TableController.h"

#include "log/Lumbermill.h"
#include "engine/process/ApplicationEvents.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/Scene.h"
#include "gameplay/ConfigValues.h"
#include "gameplay/cards/ICardPool.h"
#include "gameplay/cards/ICardView.h"
#include "gameplay/cards/ScenePoint.h"
#include "gameplay/table/TableCardsContainer.h"
#include "match/IGameplayModel.h"
#include "session/IProfileModel.h"

#include <algorithm>
#include <stdexcept>

namespace cardroom::gameplay {

namespace {

// The rules never put more attack cards on the table than this; a longer table from the server is laid only
// this far (the next table repairs the rest).
constexpr std::size_t MAX_ATTACK_CARDS = 6;

} // namespace

TableController::TableController(match::IGameplayModel& model, session::IProfileModel& profile,
                                 ICardPool& cardPool, engine::Resources& resources, engine::Scene& scene,
                                 engine::ApplicationEvents& applicationEvents)
    : _model(model), _profile(profile), _cardPool(cardPool), _resources(resources), _scene(scene),
      _applicationEvents(applicationEvents) {
}

TableController::~TableController() {
    Dispose();
}

void TableController::Initialize() {
    if (_container) {
        return;
    }
    _settings = TableSettings::Read(config::Load(_resources, CONFIG_PATH));
    _settings.Initialize(_scene.GetWorld().ScreenSize());
    _container = std::make_unique<TableCardsContainer>(_scene, _settings.Configuration());

    _subscriptions += _cardPool.Initialized().Subscribe([this](bool initialized) {
        if (!initialized || _modelSubscriptions.Count() > 0) {
            return;
        }
        _modelSubscriptions += _model.RoundEndData().ObserveOnMainThread().Subscribe(
            [this](const match::RoundEndDataPtr& roundEnd) {
                if (roundEnd && !_cardPool.IsReleased()) {
                    OnRoundEnd();
                }
            });
        _modelSubscriptions += _model.ValidCards().ObserveOnMainThread().Subscribe(
            [this](const match::ValidCardsPtr& validCards) {
                if (validCards && !_cardPool.IsReleased()) {
                    OnValidCards(*validCards);
                }
            });
        _modelSubscriptions += _model.TurnData().ObserveOnMainThread().Subscribe(
            [this](const match::TurnDataPtr& turnData) {
                if (!_cardPool.IsReleased()) {
                    OnTurnData(turnData);
                }
            });
    });
    _subscriptions += _applicationEvents.OnPause().Subscribe([this](bool paused) {
        if (paused && !_cardPool.IsReleased()) {
            // The pool resets the cards; a restored table equal to the last one must be laid again.
            _container->Clear();
            _previousData.reset();
        }
    });
}

void TableController::Dispose() {
    _modelSubscriptions.Dispose();
    _subscriptions.Dispose();
}

void TableController::OnTurnData(const match::TurnDataPtr& turnData) {
    if (!turnData || turnData->empty()) {
        return;
    }
    if (_previousData && *_previousData == *turnData) {
        return;
    }
    if (turnData->size() > MAX_ATTACK_CARDS) {
        log::Lumbermill::LogError("Table: " + std::to_string(turnData->size()) + " attack cards on the table; only " +
                                  std::to_string(MAX_ATTACK_CARDS) + " are laid");
    }
    const std::size_t count = std::min(turnData->size(), MAX_ATTACK_CARDS);
    for (std::size_t i = 0; i < count; ++i) {
        const match::TurnDataCard& entry = (*turnData)[i];
        LayCard(entry.card, CardRole::Attack, *turnData);
        if (!entry.defendedBy.empty()) {
            LayCard(entry.defendedBy, CardRole::Defence, *turnData);
        }
    }
    _previousData = *turnData;
}

void TableController::LayCard(const std::string& code, CardRole role,
                              const std::vector<match::TurnDataCard>& table) {
    ICardView& card = _cardPool.GetCardWithCode(code);
    if (card.Placement() == CardPlacement::OnTable) {
        return;
    }
    // The attack card is found before the card is touched, so that a defence the table cannot place leaves the
    // card where it was. It is looked up in the table being laid: a table still queued for delivery may be
    // older than the model's current one.
    ICardView* attackCard = nullptr;
    if (role == CardRole::Defence) {
        auto entry = std::find_if(table.begin(), table.end(),
                                  [&](const match::TurnDataCard& e) { return e.defendedBy == code; });
        if (entry != table.end()) {
            attackCard = &_cardPool.GetCardWithCode(entry->card);
        }
        if (attackCard == nullptr || attackCard->Placement() != CardPlacement::OnTable) {
            throw std::invalid_argument("No Attack card for Defence card " + code);
        }
    }

    engine::Node& node = card.Transform();
    node.SetParent(nullptr, true);
    const std::string& player = _model.CurrentPlayingUser().Value();
    if (!player.empty() && player != _profile.UserId()) {
        // An opponent's card flies in from the opponent's seat.
        try {
            node.SetPosition(ScenePoint(_model.GetPlayerTransformById(player)));
        } catch (const std::out_of_range& error) {
            // The first moves of quick players can come before the gameplay screen has put up its seats (the
            // loading view still covers the table then): the card is laid from where it lies. Once the seats
            // are up, a player without one is a fault.
            if (AreSeatsUp()) {
                log::Lumbermill::LogError(std::string("Table: ") + error.what());
            }
        }
        node.SetEulerAngles(_container->Configuration()._cardRotation);
    }
    card.Show();

    if (role == CardRole::Defence) {
        _container->RemoveSwapCards();
        _container->AddDefenceCardForAttackCard(card, *attackCard, TableAnimation::Animate);
        return;
    }
    const int swapIndex = _container->GetFirstSwapCardIndex();
    if (swapIndex >= 0) {
        _container->PutAttackCardAtIndex(card, swapIndex, TableAnimation::Animate);
    } else {
        _container->AddAttackCard(card, TableAnimation::Animate);
    }
}

bool TableController::AreSeatsUp() {
    // The gameplay screen maps the player's own seat first, then the opponents'.
    try {
        _model.GetPlayerTransformById(_profile.UserId());
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }
}

void TableController::OnValidCards(const std::vector<match::ValidCardData>& validCards) {
    // As many swap slots as there are cards that may be swapped: a list that comes again (the playable cards
    // are asked for at every turn of the player) tops the row up instead of adding the slots once more.
    const auto swappable =
        std::count_if(validCards.begin(), validCards.end(), [](const match::ValidCardData& c) { return c.canSwap; });
    const auto onTable = std::count_if(_container->AttackCards().begin(), _container->AttackCards().end(),
                                       [](const ICardView* c) { return c->CardType() == CardType::Placeholder; });
    for (auto i = onTable; i < swappable; ++i) {
        ICardView& slot = _cardPool.GetPlaceholderCard();
        slot.SetPlacement(CardPlacement::OnTable);
        slot.Show();
        _container->AddAttackCard(slot, TableAnimation::Animate);
    }
}

void TableController::OnRoundEnd() {
    // Swap slots left on the table belong to no player and would stay shown (and lent) for good; the other
    // cards are left where they are for the discard pile, the seats or the hand to take.
    for (ICardView* card : _container->AttackCards()) {
        if (card->CardType() == CardType::Placeholder) {
            card->Reset(nullptr);
            card->Hide();
        }
    }
    _container->Clear();
}

void TableController::HighlightTargetCards(const std::vector<std::string>& cardsToHighlight, bool canSwap) {
    const TableCardsConfiguration& configuration = _container->Configuration();
    for (ICardView* card : _container->AttackCards()) {
        const bool isSwapSlot = card->CardType() == CardType::Placeholder;
        const bool isTarget =
            std::find(cardsToHighlight.begin(), cardsToHighlight.end(), card->Name()) != cardsToHighlight.end();
        if (!((canSwap && isSwapSlot) || isTarget)) {
            continue;
        }
        card->SetColliderEnabled(true);
        card->ScaleTo(configuration._cardHighlightedScale, configuration._cardHighlightDuration,
                      configuration._cardHighlightEase)
            .OnComplete([card] { card->Wobble(); });
    }
}

void TableController::UnHighlightTargetCards() {
    const TableCardsConfiguration& configuration = _container->Configuration();
    for (ICardView* card : _container->AttackCards()) {
        if (!card->IsColliderEnabled()) {
            continue;
        }
        card->SetColliderEnabled(false);
        card->StopWobble();
        card->ScaleTo(configuration._cardScale, configuration._cardHighlightDuration,
                      configuration._cardHighlightEase);
    }
}

void TableController::OnScreenResized() {
    if (!_container || _cardPool.IsReleased()) {
        return;
    }
    _settings.Initialize(_scene.GetWorld().ScreenSize());
    _container->SetConfiguration(_settings.Configuration());
    // Defence cards lie on their attack cards, offset in the attack card's space.
    if (const match::TurnDataPtr table = _model.TurnData().Value()) {
        for (const match::TurnDataCard& entry : *table) {
            if (entry.defendedBy.empty()) {
                continue;
            }
            ICardView& defence = _cardPool.GetCardWithCode(entry.defendedBy);
            ICardView& attack = _cardPool.GetCardWithCode(entry.card);
            if (defence.Placement() == CardPlacement::OnTable && defence.Transform().Parent() == &attack.Transform()) {
                defence.GoToPlacement(CardPlacement::OnTable, _container->Configuration()._defenceCardOffset,
                                      _container->Configuration()._cardRotation, glm::vec3(1.0f));
            }
        }
    }
}

void TableController::RemoveSwapCards() {
    _container->RemoveSwapCards();
}

} // namespace cardroom::gameplay
