/*
 * Lays attack cards out in a row under one root node; a card's place in _attackCards is its slot
 * index. Slot positions depend on the number of cards, so adding a card or removing swap slots
 * places the whole row again, while filling a swap slot keeps the count and places one card. The
 * list holds plain pointers and owns no cards: a card must stay alive for as long as it is listed.
 * Defence cards follow their attack cards through the scene graph.
 */
#include "gameplay/table/TableCardsContainer.h"

#include "engine/scenegraph/Node.h"
#include "engine/scenemanager/Scene.h"
#include "gameplay/cards/ICardView.h"

#include <algorithm>

namespace cardroom::gameplay {

TableCardsContainer::TableCardsContainer(engine::Scene& scene, const TableCardsConfiguration& configuration)
    : _configuration(configuration) {
    _attackCards.reserve(6);
    _containerTransform = &scene.CreateRoot("TableCards");
    _containerTransform->SetPosition(glm::vec3(0.0f));
    _containerTransform->SetLocalScale(glm::vec3(1.0f));
    _containerTransform->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TableCardsContainer::~TableCardsContainer() = default;

void TableCardsContainer::PlaceCard(ICardView& card, int index, TableAnimation animation) {
    // The position depends on the current count, so the list must already have its final size when
    // this is called.
    const glm::vec3 slot = _configuration.SlotPosition(index, AttackCardsCount());
    if (animation == TableAnimation::Animate) {
        card.GoToPlacement(CardPlacement::OnTable, slot, _configuration._cardRotation, _configuration._cardScale);
    } else {
        engine::Node& node = card.Transform();
        node.SetLocalPosition(slot);
        node.SetEulerAngles(_configuration._cardRotation);
        node.SetLocalScale(_configuration._cardScale);
    }
    card.SetSortingOrder(index);
}

void TableCardsContainer::MoveCards(TableAnimation animation) {
    for (int i = 0; i < AttackCardsCount(); ++i) {
        PlaceCard(*_attackCards[static_cast<std::size_t>(i)], i, animation);
    }
}

void TableCardsContainer::SetConfiguration(const TableCardsConfiguration& configuration) {
    _configuration = configuration;
    for (int i = 0; i < AttackCardsCount(); ++i) {
        ICardView& card = *_attackCards[static_cast<std::size_t>(i)];
        // An enabled collider is taken as the mark of a raised card. PlaceCard sets the normal
        // scale, so the raised one has to be written after it, and the placement is immediate so
        // that no transition works against it.
        if (card.IsColliderEnabled()) {
            PlaceCard(card, i, TableAnimation::Immediate);
            card.Transform().SetLocalScale(_configuration._cardHighlightedScale);
        } else {
            PlaceCard(card, i, TableAnimation::Animate);
        }
    }
}

void TableCardsContainer::AddAttackCard(ICardView& attackCard, TableAnimation animation) {
    // Listed before the layout, so that the count includes it. With the default spacing, a third
    // card moves the first two from -1.1275 and 1.1275 to -2.255 and 0, and itself goes to 2.255.
    _attackCards.push_back(&attackCard);
    attackCard.Transform().SetParent(_containerTransform, true);
    MoveCards(animation);
}

void TableCardsContainer::PutAttackCardAtIndex(ICardView& card, int index, TableAnimation animation) {
    // This lookup is range-checked and throws std::out_of_range before anything has changed; that
    // covers the unchecked write below, and also an index of -1.
    ICardView& slot = GetAttackCardAtIndex(index);
    slot.Hide();
    slot.Reset(nullptr);
    _attackCards[static_cast<std::size_t>(index)] = &card;
    // Made a child first, so that the slot position (relative to the row) is reached from where the card is.
    card.Transform().SetParent(_containerTransform, true);
    PlaceCard(card, index, animation);
}

void TableCardsContainer::AddDefenceCardForAttackCard(ICardView& defenceCard, ICardView& attackCard,
                                                      TableAnimation animation) {
    defenceCard.SetSortingOrder(attackCard.SortingOrder() + 1);
    defenceCard.Transform().SetParent(&attackCard.Transform(), true);
    if (animation == TableAnimation::Animate) {
        // Offset and scale are relative to the attack card, whose own scale applies on top: under
        // a card scaled 0.6, an x offset of -0.13 is -0.078 in the row's units, and scale 1 makes
        // both cards equally large.
        defenceCard.GoToPlacement(CardPlacement::OnTable, _configuration._defenceCardOffset,
                                  _configuration._cardRotation, glm::vec3(1.0f));
    } else {
        engine::Node& node = defenceCard.Transform();
        node.SetLocalPosition(_configuration._defenceCardOffset);
        node.SetEulerAngles(_configuration._cardRotation);
        node.SetLocalScale(glm::vec3(1.0f));
    }
}

void TableCardsContainer::RemoveSwapCards() {
    const bool anySwap = std::any_of(_attackCards.begin(), _attackCards.end(), [](const ICardView* card) {
        return card->CardType() == CardType::Placeholder;
    });
    // Returning here spares a row without swap slots a needless animated layout.
    if (!anySwap) {
        return;
    }
    std::vector<ICardView*> remaining;
    for (ICardView* card : _attackCards) {
        if (card->CardType() == CardType::Placeholder) {
            card->Reset(nullptr);
            card->Hide();
        } else {
            remaining.push_back(card);
        }
    }
    // The remaining cards keep their order but may change index: taking the slot out of A, slot, B
    // moves B from 2 to 1. Indices obtained before this call must be looked up again.
    _attackCards = std::move(remaining);
    MoveCards(TableAnimation::Animate);
}

int TableCardsContainer::GetFirstSwapCardIndex() const {
    for (std::size_t i = 0; i < _attackCards.size(); ++i) {
        if (_attackCards[i]->CardType() == CardType::Placeholder) {
            return static_cast<int>(i);
        }
    }
    // Callers need to test for -1 before passing the result to PutAttackCardAtIndex, which would
    // throw on it.
    return -1;
}

} // namespace cardroom::gameplay
