#pragma once

#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "gameplay/cards/CardPlacement.h"
#include "gameplay/cards/CardType.h"

#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace cardroom::engine {
class Node;
}

namespace cardroom::gameplay {

class ICardView;

// Called with the card when its placement movement has ended.
using CardMovementCallback = std::function<void(ICardView& card)>;

// One card on the screen: a face and a back drawn with a sorting order, a tap target, a wobble and the card's
// transitions between placements. Views are made by the card pool once per gameplay scene and only moved,
// shown, hidden and coloured by the table, the hand, the discard pile and the seats. Main thread only.
//
// Every tween starts at once and plays on the frame loop's tween clock.
class ICardView {
public:
    virtual ~ICardView() = default;

    virtual gameplay::CardType CardType() const = 0;
    // The card's node: its placement in the world.
    virtual engine::Node& Transform() const = 0;
    // The same node, for activation checks (a hidden card's node is inactive).
    virtual engine::Node& RootNode() const = 0;
    virtual CardPlacement Placement() const = 0;
    virtual bool IsColliderEnabled() const = 0;
    // The face's sorting order (the back always has the same).
    virtual int SortingOrder() const = 0;
    // The node's name: the card code ("placeholder" for swap slots).
    virtual const std::string& Name() const = 0;

    virtual void SetType(gameplay::CardType cardType) = 0;
    virtual void SetSprite(const engine::Sprite& sprite) = 0;
    virtual void SetSortingOrder(int order) = 0;
    virtual void SetName(const std::string& newName) = 0;
    // Changes the placement without any movement.
    virtual void SetPlacement(CardPlacement placement) = 0;
    // Face tinted white: the normal look.
    virtual void Highlight() = 0;
    virtual void SelectInHand() = 0;
    // Face tinted with the card's dark colour: a card that may not be played.
    virtual void Darken() = 0;
    virtual void DeselectInHand() = 0;
    virtual void SetColliderEnabled(bool isEnabled) = 0;
    virtual void SetBackSpriteEnabled(bool isEnabled) = 0;
    // Activates the node.
    virtual void Show() = 0;
    // A regular card enables its back first; then the node is deactivated.
    virtual void Hide() = 0;

    // Tweens of the world position, the position relative to the parent, the local scale and the world
    // rotation (the shortest way round). Each starts at once and is returned.
    virtual engine::Tween MoveTo(const glm::vec3& position, float duration, engine::Ease ease) = 0;
    virtual engine::Tween LocalMoveTo(const glm::vec3& position, float duration, engine::Ease ease) = 0;
    virtual engine::Tween ScaleTo(const glm::vec3& scale, float duration, engine::Ease ease) = 0;
    virtual engine::Tween RotateTo(const glm::vec3& eulerAngles, float duration, engine::Ease ease) = 0;
    virtual engine::Tween RotateTo(const glm::quat& rotation, float duration, engine::Ease ease) = 0;

    // Moves the card to a placement with the transition configured for (Placement(), toPlacement): position
    // (relative to the parent for OnTable, else a world position), rotation (Euler degrees, world) and local
    // scale together; `onComplete` runs when the longest of the three has ended. A running movement is ended
    // first: completed (its callback runs) when the target is CenterOfTable, else killed where it stands.
    // Placement() takes the new value at once. Without a transition for the pair the card does not move,
    // keeps its placement, the error "Card: <code>, No Transition <from> -> <to>" is logged and false is
    // returned.
    virtual bool GoToPlacement(CardPlacement toPlacement, const glm::vec3& position, const glm::vec3& rotation,
                               const glm::vec3& scale, CardMovementCallback onComplete = {}) = 0;
    // The same, the movement starting `delay` seconds later (the placement still changes at once).
    virtual bool GoToPlacement(CardPlacement toPlacement, const glm::vec3& position, const glm::vec3& rotation,
                               const glm::vec3& scale, float delay, CardMovementCallback onComplete) = 0;

    // Starts the endless wobble about the rest angles and returns it; StopWobble ends it and restores them.
    virtual engine::Sequence Wobble() = 0;
    virtual void StopWobble() = 0;

    // The resting state: movement killed (no callback), scale 0, under `parent` (nullptr: a root) keeping the
    // world position, no rotation, face white, collider off.
    virtual void Reset(engine::Node* parent) = 0;
};

} // namespace cardroom::gameplay
