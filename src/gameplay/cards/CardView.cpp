/*
 * Shows, moves and takes input for one card. Configure reads the transitions and wobble from the
 * template, then OnCreated wires the pointer events to the collider state. GoToPlacement runs a
 * single sequence chosen by the current and the wanted placement, while MoveTo, ScaleTo and the
 * like run free tweens, one per channel. The hover lift shifts the face and back nodes rather than
 * the card's own node, so it adds to a movement instead of fighting it. Reset stops all of these
 * and leaves the card at scale zero and not tappable.
 */
#include "gameplay/cards/CardView.h"

#include "log/Lumbermill.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/scenegraph/BoxCollider2D.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/Rotation.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "engine/scenegraph/World.h"
#include "engine/templates/ComponentRegistry.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace cardroom::gameplay {

// One event shared by all cards; a listener tells them apart by the card it is given.
engine::Event<ICardView&> CardView::OnClick;

namespace {

// Tweens of one node's placement that find the node by id at every step: a card destroyed while it moves is
// simply no longer written.
template <class V, class Get, class Set>
engine::Tween NodeTween(engine::Node& node, Get get, Set set, const V& end, float duration, engine::Ease ease) {
    // The world is kept as a plain pointer and used at each step, so it must outlive the tween;
    // the node need not.
    engine::World* world = &node.GetWorld();
    const engine::Node::Id id = node.GetId();
    // Holds the last value read, so that the getter still has something to return once the node is
    // gone.
    auto last = std::make_shared<V>(get(node));
    return engine::Tween::To(
               [world, id, last, get]() -> V {
                   if (engine::Node* live = world->FindById(id)) {
                       *last = get(*live);
                   }
                   return *last;
               },
               [world, id, set](const V& value) {
                   if (engine::Node* live = world->FindById(id)) {
                       set(*live, value);
                   }
               },
               end, duration)
        .SetEase(ease);
}

engine::Tween WorldPositionTween(engine::Node& node, const glm::vec3& to, float duration, engine::Ease ease) {
    return NodeTween<glm::vec3>(
        node, [](const engine::Node& n) { return n.Position(); },
        [](engine::Node& n, const glm::vec3& v) { n.SetPosition(v); }, to, duration, ease);
}

engine::Tween LocalPositionTween(engine::Node& node, const glm::vec3& to, float duration, engine::Ease ease) {
    return NodeTween<glm::vec3>(
        node, [](const engine::Node& n) { return n.LocalPosition(); },
        [](engine::Node& n, const glm::vec3& v) { n.SetLocalPosition(v); }, to, duration, ease);
}

engine::Tween LocalScaleTween(engine::Node& node, const glm::vec3& to, float duration, engine::Ease ease) {
    return NodeTween<glm::vec3>(
        node, [](const engine::Node& n) { return n.LocalScale(); },
        [](engine::Node& n, const glm::vec3& v) { n.SetLocalScale(v); }, to, duration, ease);
}

engine::Tween WorldRotationTween(engine::Node& node, const glm::quat& to, float duration, engine::Ease ease) {
    return NodeTween<glm::quat>(
        node, [](const engine::Node& n) { return n.Rotation(); },
        [](engine::Node& n, const glm::quat& v) { n.SetRotation(v); }, to, duration, ease);
}

// The spellings a template may use. They match what CardPlacementName returns, so a name from a
// log message can be looked up in the template as it stands.
constexpr std::array<std::pair<std::string_view, CardPlacement>, 6> kPlacementNames{{
    {"InDeck", CardPlacement::InDeck},
    {"InHand", CardPlacement::InHand},
    {"OnTable", CardPlacement::OnTable},
    {"Bita", CardPlacement::Bita},
    {"InOpponentsHand", CardPlacement::InOpponentsHand},
    {"CenterOfTable", CardPlacement::CenterOfTable},
}};

// Both ends of a transition are required: a missing key, a value that is not text and an unknown
// name all end in Fail. There is no return after it, so this relies on Fail not coming back.
CardPlacement PlacementValue(const engine::ComponentBuildContext& context, const nlohmann::json& entry,
                             const char* key) {
    auto it = entry.find(key);
    if (it != entry.end() && it->is_string()) {
        for (const auto& [name, placement] : kPlacementNames) {
            if (name == it->get<std::string>()) {
                return placement;
            }
        }
    }
    context.Fail(std::string("transition '") + key + "' must be a placement name (InDeck, InHand, OnTable, Bita, "
                                                      "InOpponentsHand, CenterOfTable)");
}

// A missing duration means 0 seconds, while a negative one such as -0.1, or one written as text,
// fails the build of the component.
float SecondsValue(const engine::ComponentBuildContext& context, const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end()) {
        return 0.0f;
    }
    if (!it->is_number() || it->get<float>() < 0.0f) {
        context.Fail(std::string("transition '") + key + "' must be a number of seconds, 0 or more");
    }
    return it->get<float>();
}

// A missing ease is left Unset, but a misspelled one fails, so that a typing error does not pass
// as the default.
engine::Ease EaseValue(const engine::ComponentBuildContext& context, const nlohmann::json& entry,
                       const char* key) {
    auto it = entry.find(key);
    if (it == entry.end()) {
        return engine::Ease::Unset;
    }
    if (it->is_string()) {
        if (auto ease = engine::EaseFromName(it->get<std::string>())) {
            return *ease;
        }
    }
    context.Fail(std::string("transition '") + key + "' must be an ease name (Linear, InQuad, OutQuad, ...)");
}

} // namespace

CardView::~CardView() {
    // The owner is told first, while the card's members still exist. The callback is moved out
    // before the call, so it cannot run a second time.
    if (_onDestroyed) {
        std::exchange(_onDestroyed, nullptr)();
    }
    // The sequence's completion callback and the hover tween hold a pointer to this card, so they
    // have to be stopped before it goes.
    _animationSequence.Kill();
    _wobbleAnimation.StopWobble();
    KillFreeTweens();
}

// Has to run before OnCreated, which takes the rest positions from the renderers found here.
// Values left out of the template keep their defaults, while malformed ones are reported through
// Fail.
void CardView::Configure(engine::ComponentBuildContext& context) {
    _darkColor = context.ColorValue("darkColor", engine::Color::Black());

    const nlohmann::json& values = context.Values();
    if (values.is_object()) {
        if (auto wobble = values.find("wobble"); wobble != values.end()) {
            if (!wobble->is_object()) {
                context.Fail("'wobble' must be an object");
            }
            auto vec3 = [&](const char* key, glm::vec3 fallback) {
                auto it = wobble->find(key);
                if (it == wobble->end()) {
                    return fallback;
                }
                if (!it->is_array() || it->size() != 3) {
                    context.Fail(std::string("wobble '") + key + "' must be [x, y, z]");
                }
                return glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
            };
            auto number = [&](const char* key, float fallback) {
                auto it = wobble->find(key);
                if (it == wobble->end()) {
                    return fallback;
                }
                if (!it->is_number()) {
                    context.Fail(std::string("wobble '") + key + "' must be a number");
                }
                return it->get<float>();
            };
            // Each value falls back to what the wobble already holds, so a template needs to list
            // only what it changes.
            _wobbleAnimation.SetDefaultAngles(vec3("defaultAngles", _wobbleAnimation.DefaultAngles()));
            _wobbleAnimation.SetStrength(number("strength", _wobbleAnimation.Strength()));
            _wobbleAnimation.SetDuration(number("duration", _wobbleAnimation.Duration()));
            // A wobble ease left out becomes Linear, unlike a transition's, which stays Unset.
            const engine::Ease easeIn = wobble->contains("easeIn") ? EaseValue(context, *wobble, "easeIn")
                                                                   : engine::Ease::Linear;
            const engine::Ease easeOut = wobble->contains("easeOut") ? EaseValue(context, *wobble, "easeOut")
                                                                     : engine::Ease::Linear;
            _wobbleAnimation.SetEases(easeIn, easeOut);
            if (auto loop = wobble->find("loopType"); loop != wobble->end()) {
                if (!loop->is_string() || (*loop != "Yoyo" && *loop != "Restart")) {
                    context.Fail("wobble 'loopType' must be Yoyo or Restart");
                }
                _wobbleAnimation.SetLoopType(*loop == "Yoyo" ? engine::LoopType::Yoyo : engine::LoopType::Restart);
            }
        }
        // Without this list the card can make no placement movement: GoToPlacement logs an error
        // and returns false for each request.
        if (auto transitions = values.find("transitions"); transitions != values.end()) {
            if (!transitions->is_array()) {
                context.Fail("'transitions' must be a list");
            }
            for (const auto& entry : *transitions) {
                if (!entry.is_object()) {
                    context.Fail("each transition must be an object");
                }
                CardTransitionAnimationData data;
                data.from = PlacementValue(context, entry, "from");
                data.to = PlacementValue(context, entry, "to");
                data.positionDuration = SecondsValue(context, entry, "positionDuration");
                data.rotationDuration = SecondsValue(context, entry, "rotationDuration");
                data.scaleDuration = SecondsValue(context, entry, "scaleDuration");
                data.positionEase = EaseValue(context, entry, "positionEase");
                data.rotationEase = EaseValue(context, entry, "rotationEase");
                data.scaleEase = EaseValue(context, entry, "scaleEase");
                _cardTransitionAnimationDatas.push_back(data);
            }
        }
    }

    _renderer = &context.RefComponent<engine::SpriteRenderer>("face");
    _backRenderer = &context.RefComponent<engine::SpriteRenderer>("back");
    engine::Node* wobbleNode = context.OptionalRef("wobble");
    // Without a "wobble" node in the template, the card's own node swings, and then shares its
    // transform with the placement movements.
    _wobbleAnimation.SetTransform(wobbleNode != nullptr ? wobbleNode : &context.GetNode());
}

void CardView::OnCreated() {
    _collider = GetNode().GetComponent<engine::BoxCollider2D>();
    // A card is not tappable until the hand or the table makes it so, as after a reset.
    SetColliderEnabled(false);
    _pointerEvents = GetNode().GetComponent<engine::PointerEvents>();
    if (_pointerEvents == nullptr) {
        _pointerEvents = &GetNode().AddComponent<engine::PointerEvents>();
    }
    // A click counts only while the collider is enabled and the node active, so the hand and the
    // table control tapping through SetColliderEnabled alone.
    _pointerEvents->Click.AddListener([this](const engine::PointerEventData&) {
        if (IsColliderEnabled() && GetNode().ActiveInHierarchy()) {
            OnClick.Invoke(*this);
        }
    });
    // Only the mouse raises a card, and only one lying tappable in the player's own hand; a touch
    // has no hovering state.
    _pointerEvents->Enter.AddListener([this](const engine::PointerEventData& data) {
        if (data.pointerId == engine::InputSystem::kMousePointer && _placement == CardPlacement::InHand &&
            IsColliderEnabled() && GetNode().ActiveInHierarchy()) {
            SetHoverRaised(true);
        }
    });
    // Lowering has no conditions, so a card that left the hand or lost its collider while raised
    // still comes down.
    _pointerEvents->Exit.AddListener([this](const engine::PointerEventData&) { SetHoverRaised(false); });
    if (_renderer != nullptr) {
        // The lift is added to these rest positions, never to the current ones, so repeated
        // hovering cannot make the card drift.
        _faceRest = _renderer->GetNode().LocalPosition();
    }
    if (_backRenderer != nullptr) {
        _backRest = _backRenderer->GetNode().LocalPosition();
    }
}

void CardView::SetHoverRaised(bool raised) {
    if (_hoverRaised == raised) {
        return;
    }
    _hoverRaised = raised;
    Keep(Hover, engine::Tween::To([this] { return _hoverLift; }, [this](float lift) { SetHoverLift(lift); },
                                  raised ? 1.0f : 0.0f, HOVER_DURATION)
                    .SetEase(engine::Ease::OutQuad));
}

// Lift runs from 0 at rest to 1 fully raised, so 0.5 moves the pictures up by half of HOVER_RISE.
// The collider is on the card's own node and stays where it is, so the rise does not carry the
// card out from under the pointer.
void CardView::SetHoverLift(float lift) {
    _hoverLift = lift;
    const glm::vec3 up(0.0f, HOVER_RISE * lift, 0.0f);
    // A renderer on the card's own node is skipped, since writing its local position would
    // overwrite the card's placement.
    if (_renderer != nullptr && &_renderer->GetNode() != &GetNode()) {
        _renderer->GetNode().SetLocalPosition(_faceRest + up);
    }
    if (_backRenderer != nullptr && &_backRenderer->GetNode() != &GetNode()) {
        _backRenderer->GetNode().SetLocalPosition(_backRest + up);
    }
}

// A card without a collider counts as disabled, so it gets neither clicks nor hovering.
bool CardView::IsColliderEnabled() const {
    return _collider != nullptr && _collider->Enabled();
}

int CardView::SortingOrder() const {
    return _renderer != nullptr ? _renderer->SortingOrder() : 0;
}

const std::string& CardView::Name() const {
    return GetNode().Name();
}

void CardView::SetSprite(const engine::Sprite& sprite) {
    if (_renderer != nullptr) {
        _renderer->SetSprite(sprite);
    }
}

// Face and back share one order, so the two sides of a card keep the same place among its
// neighbours; SortingOrder reads it from the face.
void CardView::SetSortingOrder(int order) {
    if (_renderer != nullptr) {
        _renderer->SetSortingOrder(order);
    }
    if (_backRenderer != nullptr) {
        _backRenderer->SetSortingOrder(order);
    }
}

// The name is the key by which CardPool finds a card, so changing it later changes which code the
// card answers to.
void CardView::SetName(const std::string& newName) {
    GetNode().SetName(newName);
}

void CardView::Highlight() {
    if (_renderer != nullptr) {
        _renderer->SetColor(engine::Color::White());
    }
}

// Tints the face only, until Highlight or Reset sets it back to white.
void CardView::Darken() {
    if (_renderer != nullptr) {
        _renderer->SetColor(_darkColor);
    }
}

void CardView::SetColliderEnabled(bool isEnabled) {
    if (_collider != nullptr) {
        _collider->SetEnabled(isEnabled);
    }
    // A card that can no longer be tapped must not stay raised as if it could.
    if (!isEnabled) {
        SetHoverRaised(false);
    }
}

void CardView::SetBackSpriteEnabled(bool isEnabled) {
    if (_backRenderer != nullptr) {
        _backRenderer->SetEnabled(isEnabled);
    }
}

void CardView::Show() {
    GetNode().SetActive(true);
}

void CardView::Hide() {
    SetHoverRaised(false);
    // A regular card goes away with its back on, ready for its next showing; a placeholder's back
    // is left as it is.
    if (_cardType == gameplay::CardType::Regular) {
        SetBackSpriteEnabled(true);
    }
    GetNode().SetActive(false);
}

// Replaces the tween of the same channel, so two of them never write the same value in turn.
// Tweens of different channels run side by side, for instance a MoveTo with a ScaleTo.
engine::Tween CardView::Keep(Channel channel, engine::Tween tween) {
    _freeTweens[channel].Kill();
    _freeTweens[channel] = tween;
    return tween;
}

// Stops the tweens where they are, the hover one included, without bringing them to their end
// values.
void CardView::KillFreeTweens() {
    for (auto& tween : _freeTweens) {
        tween.Kill();
        tween = {};
    }
}

engine::Tween CardView::MoveTo(const glm::vec3& position, float duration, engine::Ease ease) {
    return Keep(WorldPosition, WorldPositionTween(GetNode(), position, duration, ease));
}

// The position is relative to the parent node, whereas MoveTo takes one in world space.
engine::Tween CardView::LocalMoveTo(const glm::vec3& position, float duration, engine::Ease ease) {
    return Keep(LocalPosition, LocalPositionTween(GetNode(), position, duration, ease));
}

engine::Tween CardView::ScaleTo(const glm::vec3& scale, float duration, engine::Ease ease) {
    return Keep(Scale, LocalScaleTween(GetNode(), scale, duration, ease));
}

// Converts the angles and passes them on, so both overloads share the Rotation channel and the
// later call wins. The rotation is in world space.
engine::Tween CardView::RotateTo(const glm::vec3& eulerAngles, float duration, engine::Ease ease) {
    return RotateTo(engine::EulerToQuat(eulerAngles), duration, ease);
}

engine::Tween CardView::RotateTo(const glm::quat& rotation, float duration, engine::Ease ease) {
    return Keep(Rotation, WorldRotationTween(GetNode(), rotation, duration, ease));
}

// The pair is directed, so InHand to OnTable does not serve for the way back. If the template
// lists a pair twice, the first entry is used.
const CardTransitionAnimationData* CardView::FindTransition(CardPlacement from, CardPlacement to) const {
    auto it = std::find_if(_cardTransitionAnimationDatas.begin(), _cardTransitionAnimationDatas.end(),
                           [&](const CardTransitionAnimationData& d) { return d.from == from && d.to == to; });
    return it == _cardTransitionAnimationDatas.end() ? nullptr : &*it;
}

bool CardView::GoToPlacement(CardPlacement toPlacement, const glm::vec3& position, const glm::vec3& rotation,
                             const glm::vec3& scale, CardMovementCallback onComplete) {
    return GoToPlacement(toPlacement, position, rotation, scale, 0.0f, std::move(onComplete));
}

// Returns false when the template has no transition for the pair. By then the earlier movement has
// been stopped, the placement is unchanged and onComplete is not called.
bool CardView::GoToPlacement(CardPlacement toPlacement, const glm::vec3& position, const glm::vec3& rotation,
                             const glm::vec3& scale, float delay, CardMovementCallback onComplete) {
    // A movement on its way to the table lands there before the card is gathered in the middle; any other
    // request stops the card where it stands. The completed movement's callback may itself start a movement,
    // which this request replaces as well.
    const bool complete = toPlacement == CardPlacement::CenterOfTable;
    for (int guard = 0; guard < 4 && _animationSequence.IsActive(); ++guard) {
        // The member is emptied before the kill, so that a movement started by the callback is
        // stored there and seen by the next round. For a card still flying to the table, round 0
        // completes that flight and round 1 stops, without completing it, whatever its callback
        // started.
        engine::Sequence running = std::exchange(_animationSequence, engine::Sequence());
        running.Kill(complete && guard == 0);
    }
    // The loop gives up after four rounds, so this stops a movement that may still be left.
    _animationSequence.Kill();
    _animationSequence = {};

    // Looked up only after the kills, because a completed movement's callback may have changed the
    // placement.
    const CardTransitionAnimationData* transition = FindTransition(_placement, toPlacement);
    if (transition == nullptr) {
        log::Lumbermill::LogError("Card: " + Name() + ", No Transition " + CardPlacementName(_placement) + " -> " +
                                  CardPlacementName(toPlacement));
        return false;
    }

    engine::Node& node = GetNode();
    engine::Sequence sequence = engine::Sequence::Create();
    // On the table the position is local to the card's parent, so the parent must be set before
    // the call; for the other placements it is a world position.
    sequence.Join(toPlacement == CardPlacement::OnTable
                      ? LocalPositionTween(node, position, transition->positionDuration, transition->positionEase)
                      : WorldPositionTween(node, position, transition->positionDuration, transition->positionEase));
    sequence.Join(WorldRotationTween(node, engine::EulerToQuat(rotation), transition->rotationDuration,
                                     transition->rotationEase));
    sequence.Join(LocalScaleTween(node, scale, transition->scaleDuration, transition->scaleEase));
    if (delay > 0.0f) {
        sequence.SetDelay(delay);
    }
    // The pointer to this card is good for as long as the sequence runs, since the destructor
    // kills it.
    if (onComplete) {
        sequence.OnComplete([this, onComplete = std::move(onComplete)] { onComplete(*this); });
    }
    _animationSequence = sequence;
    // Set when the movement starts, not when it ends: a card still flying from InDeck to InHand
    // already counts as InHand, and a next request to OnTable uses the transition from InHand.
    _placement = toPlacement;
    if (toPlacement != CardPlacement::InHand) {
        SetHoverRaised(false);
    }
    return true;
}

engine::Sequence CardView::Wobble() {
    return _wobbleAnimation.Wobble();
}

void CardView::StopWobble() {
    _wobbleAnimation.StopWobble();
}

// Puts the card at rest under the given parent at once, without completing the movement under way,
// so its callback does not run. The placement stays as it was, and the caller has to set it.
void CardView::Reset(engine::Node* parent) {
    _animationSequence.Kill();
    _animationSequence = {};
    // A raised card's swing, its raising and a reveal still turning would otherwise go on moving a card at rest.
    if (_wobbleAnimation.IsWobbling()) {
        _wobbleAnimation.StopWobble();
    }
    KillFreeTweens();
    // Set directly, because SetHoverRaised would start a new tween. It has to follow
    // KillFreeTweens, or the old hover tween would lift the card again.
    _hoverRaised = false;
    SetHoverLift(0.0f);
    engine::Node& node = GetNode();
    // The card stays invisible at scale zero, even when shown, until a movement or ScaleTo gives
    // it a size.
    node.SetLocalScale(glm::vec3(0.0f));
    node.SetParent(parent, true);
    node.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Highlight();
    // With the raised flag already cleared, this starts no hover tween.
    SetColliderEnabled(false);
}

} // namespace cardroom::gameplay
