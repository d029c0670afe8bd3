#pragma once

#include "engine/scenegraph/Color.h"
#include "engine/scenegraph/Event.h"
#include "gameplay/cards/CardTransitionAnimationData.h"
#include "gameplay/cards/ICardView.h"
#include "gameplay/cards/WobbleAnimation.h"
#include "ui/Behaviour.h"

#include <array>
#include <functional>
#include <vector>

namespace cardroom::engine {
class BoxCollider2D;
class PointerEvents;
class SpriteRenderer;
} // namespace cardroom::engine

namespace cardroom::gameplay {

// The card view component of the template "Card". Its template values:
//   refs:   "face" (SpriteRenderer, drawn on the rear side: seen at a y rotation of 180), "back" (SpriteRenderer,
//           front side), "wobble" (the node the wobble turns; default the card's own node); the collider and the
//           pointer events are on the card's own node.
//   values: "darkColor" (default opaque black), "wobble" {"defaultAngles", "strength", "duration", "easeIn",
//           "easeOut", "loopType"}, "transitions" [{"from", "to", "positionDuration", "rotationDuration",
//           "scaleDuration", "positionEase", "rotationEase", "scaleEase"}] with placements and eases by name.
class CardView final : public ui::Behaviour, public ICardView {
public:
    // Raised with the tapped card on every tap on any card view whose collider is enabled. Main thread only.
    static engine::Event<ICardView&> OnClick;

    CardView() = default;
    ~CardView() override;
    // Called once from the destructor (the card pool forgets its views when the scene releases them).
    void SetOnDestroyed(std::function<void()> onDestroyed) { _onDestroyed = std::move(onDestroyed); }

    gameplay::CardType CardType() const override { return _cardType; }
    engine::Node& Transform() const override { return GetNode(); }
    engine::Node& RootNode() const override { return GetNode(); }
    CardPlacement Placement() const override { return _placement; }
    bool IsColliderEnabled() const override;
    int SortingOrder() const override;
    const std::string& Name() const override;

    void SetType(gameplay::CardType cardType) override { _cardType = cardType; }
    void SetSprite(const engine::Sprite& sprite) override;
    void SetSortingOrder(int order) override;
    void SetName(const std::string& newName) override;
    void SetPlacement(CardPlacement placement) override { _placement = placement; }
    void Highlight() override;
    void SelectInHand() override {}
    void Darken() override;
    void DeselectInHand() override {}
    void SetColliderEnabled(bool isEnabled) override;
    void SetBackSpriteEnabled(bool isEnabled) override;
    void Show() override;
    void Hide() override;

    engine::Tween MoveTo(const glm::vec3& position, float duration, engine::Ease ease) override;
    engine::Tween LocalMoveTo(const glm::vec3& position, float duration, engine::Ease ease) override;
    engine::Tween ScaleTo(const glm::vec3& scale, float duration, engine::Ease ease) override;
    engine::Tween RotateTo(const glm::vec3& eulerAngles, float duration, engine::Ease ease) override;
    engine::Tween RotateTo(const glm::quat& rotation, float duration, engine::Ease ease) override;

    bool GoToPlacement(CardPlacement toPlacement, const glm::vec3& position, const glm::vec3& rotation,
                       const glm::vec3& scale, CardMovementCallback onComplete = {}) override;
    bool GoToPlacement(CardPlacement toPlacement, const glm::vec3& position, const glm::vec3& rotation,
                       const glm::vec3& scale, float delay, CardMovementCallback onComplete) override;

    // A playable hand card under the mouse rises a little along its own up direction (its pictures move; the
    // collider stays, so the card does not slip from under the pointer). Lowered again when the pointer leaves,
    // when the card stops being tappable, leaves the hand or is reset.
    static constexpr float HOVER_RISE = 0.25f;
    static constexpr float HOVER_DURATION = 0.08f;
    bool IsHoverRaised() const { return _hoverRaised; }

    engine::Sequence Wobble() override;
    void StopWobble() override;
    void Reset(engine::Node* parent) override;

    // For tests and tools.
    const std::vector<CardTransitionAnimationData>& Transitions() const { return _cardTransitionAnimationDatas; }
    void SetTransitions(std::vector<CardTransitionAnimationData> transitions) {
        _cardTransitionAnimationDatas = std::move(transitions);
    }
    // Whether a placement movement is running (or waiting for its delay).
    bool IsMoving() const { return _animationSequence.IsActive() && !_animationSequence.IsComplete(); }
    engine::SpriteRenderer* Face() const { return _renderer; }
    engine::SpriteRenderer* Back() const { return _backRenderer; }
    WobbleAnimation& Wobbler() { return _wobbleAnimation; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    const CardTransitionAnimationData* FindTransition(CardPlacement from, CardPlacement to) const;
    // The tweens of the card outside its placement movement, one per value they move: a new one replaces (kills,
    // without its completion) the one running on the same value, and Reset and destruction end them all.
    enum Channel { WorldPosition, LocalPosition, Scale, Rotation, Hover, ChannelCount };
    engine::Tween Keep(Channel channel, engine::Tween tween);
    void KillFreeTweens();
    void SetHoverRaised(bool raised);
    void SetHoverLift(float lift);

    engine::SpriteRenderer* _renderer = nullptr;
    engine::SpriteRenderer* _backRenderer = nullptr;
    engine::Color _darkColor = engine::Color::Black();
    engine::BoxCollider2D* _collider = nullptr;
    engine::PointerEvents* _pointerEvents = nullptr;
    WobbleAnimation _wobbleAnimation;
    std::vector<CardTransitionAnimationData> _cardTransitionAnimationDatas;
    engine::Sequence _animationSequence;
    std::array<engine::Tween, ChannelCount> _freeTweens;
    gameplay::CardType _cardType = gameplay::CardType::Regular;
    CardPlacement _placement = CardPlacement::InDeck;
    std::function<void()> _onDestroyed;
    bool _hoverRaised = false;
    float _hoverLift = 0.0f;
    glm::vec3 _faceRest{0.0f};
    glm::vec3 _backRest{0.0f};
};

} // namespace cardroom::gameplay
