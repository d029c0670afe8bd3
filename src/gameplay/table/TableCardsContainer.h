#pragma once

#include "gameplay/table/TableCardsConfiguration.h"

#include <vector>

namespace cardroom::engine {
class Node;
class Scene;
} // namespace cardroom::engine

namespace cardroom::gameplay {

class ICardView;

// Whether a layout change moves the cards with their transitions or puts them in place at once.
enum class TableAnimation { Animate, Immediate };

// The row of attack cards and swap slots on the table, left to right, under the node "TableCards" at the
// world origin. Defence cards lie on their attack cards (as their children) and are in no list.
class TableCardsContainer {
public:
    TableCardsContainer(engine::Scene& scene, const TableCardsConfiguration& configuration);
    ~TableCardsContainer();
    TableCardsContainer(const TableCardsContainer&) = delete;
    TableCardsContainer& operator=(const TableCardsContainer&) = delete;

    int AttackCardsCount() const { return static_cast<int>(_attackCards.size()); }
    // Appends the card and lays the whole row out again.
    void AddAttackCard(ICardView& attackCard, TableAnimation animation);
    // The card takes the place of the swap slot at `index` (the slot is hidden and reset); the rest of the row
    // stays where it is.
    void PutAttackCardAtIndex(ICardView& card, int index, TableAnimation animation);
    // Lays the defence card on its attack card, offset by _defenceCardOffset and drawn above it.
    void AddDefenceCardForAttackCard(ICardView& defenceCard, ICardView& attackCard, TableAnimation animation);
    // Takes every swap slot off the row and closes the gaps; nothing when there is none.
    void RemoveSwapCards();
    ICardView& GetAttackCardAtIndex(int index) const { return *_attackCards.at(static_cast<std::size_t>(index)); }
    // The index of the first swap slot in the row, or -1.
    int GetFirstSwapCardIndex() const;
    // A configuration for another screen shape: the row is laid out again with it. Raised targets keep their
    // raised scale and stand at once; the other cards move to their new places.
    void SetConfiguration(const TableCardsConfiguration& configuration);
    // Forgets the row; the cards themselves are not touched.
    void Clear() { _attackCards.clear(); }

    const std::vector<ICardView*>& AttackCards() const { return _attackCards; }
    engine::Node& ContainerTransform() const { return *_containerTransform; }
    const TableCardsConfiguration& Configuration() const { return _configuration; }

private:
    void MoveCards(TableAnimation animation);
    void PlaceCard(ICardView& card, int index, TableAnimation animation);

    std::vector<ICardView*> _attackCards;
    TableCardsConfiguration _configuration;
    engine::Node* _containerTransform = nullptr;
};

} // namespace cardroom::gameplay
