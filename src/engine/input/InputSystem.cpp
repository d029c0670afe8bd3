/*
 * Turns pointer and key calls into handler calls on scene nodes. A press raycasts once and stores
 * the ids of the nodes that take the press, click and drag; moves and the release then act on
 * those stored ids, whatever lies under the pointer by then. Nodes are kept by id and looked up
 * again at dispatch, because handlers may change the scene between events. Hover is tracked per
 * pointer alongside this and refreshed from fresh raycasts. Canvases are tested before world
 * colliders, so interface graphics cover the scene behind them.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <limits>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasWalker.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/input/PointerHandlers.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scenegraph/BoxCollider2D.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {

namespace {

// The cast goes from component to handler interface, so a component takes part simply by also
// deriving from the interface. Disabled or inactive components do not count, which lets an event
// pass on to an ancestor.
template <class Handler> bool HasHandler(const Node& node) {
    for (const auto& component : node.Components()) {
        if (dynamic_cast<Handler*>(component.get()) != nullptr && component->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The starting node itself is tested first. A null start gives null, so a raycast that hit nothing
// needs no special case in the callers.
template <class Handler> Node* FindHandler(Node* from) {
    for (Node* node = from; node != nullptr; node = node->Parent()) {
        if (HasHandler<Handler>(*node)) {
            return node;
        }
    }
    return nullptr;
}

// Sends to every enabled handler on the node; a handler may destroy nodes, so the node is looked up by id
// and its component list copied first.
template <class Handler, class Call>
void Execute(World& world, Node::Id id, const PointerEventData& data, Call call) {
    Node* node = world.FindById(id);
    if (node == nullptr) {
        return;
    }
    // Handlers may change the node's component list while it is being served, so the loop runs
    // over a copy.
    std::vector<Component*> components;
    for (const auto& component : node->Components()) {
        components.push_back(component.get());
    }
    for (Component* component : components) {
        // Checked again before each call: once the node is gone, the copied pointers must not be
        // touched, not even by the cast below.
        if (world.FindById(id) == nullptr) {
            return;
        }
        auto* handler = dynamic_cast<Handler*>(component);
        if (handler != nullptr && component->IsActiveAndEnabled()) {
            call(*handler, data);
        }
    }
}

// Id 0 stands for no node throughout the pointer state, so a missing handler is stored as 0 and
// tested as such later.
Node::Id IdOf(const Node* node) {
    return node != nullptr ? node->GetId() : 0;
}

// With no enabled sprite the result is the lowest int, so such a collider loses to one with a
// visible sprite of higher order, and two of them are decided by depth.
int TopSortingOrder(const Node& node) {
    int top = std::numeric_limits<int>::min();
    std::vector<SpriteRenderer*> sprites;
    node.GetComponentsInChildren(sprites);
    for (const SpriteRenderer* sprite : sprites) {
        if (sprite->Enabled()) {
            top = std::max(top, sprite->SortingOrder());
        }
    }
    return top;
}

// Walks depth first, parent before children, which gives the tree order that settles ties in
// RaycastWorld. An inactive node or one with a Canvas cuts off its whole subtree.
void CollectColliders(const Node& node, std::vector<const BoxCollider2D*>& out) {
    if (!node.ActiveSelf() || node.GetComponent<Canvas>() != nullptr) {
        return;
    }
    for (const auto& component : node.Components()) {
        if (auto* collider = dynamic_cast<const BoxCollider2D*>(component.get());
            collider && collider->Enabled()) {
            out.push_back(collider);
        }
    }
    for (const auto& child : node.Children()) {
        CollectColliders(*child, out);
    }
}

} // namespace

// Clears just the press flag; the held state and the position carry over from frame to frame.
void InputSystem::BeginFrame() {
    _primaryPressedThisFrame = false;
}

// The mouse is always primary, and beside it at most one touch. While no touch is primary the
// stored id is -1.
bool InputSystem::IsPrimary(int pointerId) const {
    return pointerId == kMousePointer || pointerId == _primaryTouch;
}

bool InputSystem::IsPrimaryButtonHeld() const {
    for (const auto& [id, state] : _pointers) {
        if (IsPrimary(id) && state.pressed) {
            return true;
        }
    }
    return false;
}

Node* InputSystem::RaycastCanvases(glm::vec2 screenPoint) {
    // Camera-mode canvases are put in front of the overlay ones and the list is then read
    // backwards. With camera canvases A, B and overlays C, D the list is A, B, C, D and the tests
    // run D, C, B, A.
    auto canvases = SceneRenderer::CanvasesInDrawingOrder(_world, true);
    const auto behind = SceneRenderer::CanvasesInDrawingOrder(_world, false);
    canvases.insert(canvases.begin(), behind.begin(), behind.end());
    // Overlay canvases lie above the camera-mode ones; within each, the last drawn is on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas& canvas = **it;
        auto* raycaster = canvas.GetNode().GetComponent<GraphicRaycaster>();
        // A canvas without an enabled raycaster is transparent to input, so canvases below it can
        // still be hit.
        if (raycaster == nullptr || !raycaster->Enabled()) {
            continue;
        }
        const Node* hit = nullptr;
        // Each match overwrites the one before, so the last matching node of the walk wins. The
        // return inside ends the visit of one node, not the walk.
        WalkCanvas(canvas, [&](const Node& node, const CanvasNodeState& state) {
            if (!state.blocksRaycasts || !state.ClipContains(screenPoint)) {
                return;
            }
            for (const auto& component : node.Components()) {
                auto* graphic = dynamic_cast<const Graphic*>(component.get());
                if (graphic != nullptr && graphic->Enabled() && graphic->RaycastTarget() &&
                    graphic->Rect().ContainsScreenPoint(screenPoint)) {
                    hit = &node;
                    return;
                }
            }
        });
        if (hit != nullptr) {
            return const_cast<Node*>(hit);
        }
    }
    return nullptr;
}

Node* InputSystem::RaycastWorld(glm::vec2 screenPoint) {
    const Camera* camera = _world.MainCamera();
    if (camera == nullptr) {
        return nullptr;
    }
    const glm::vec2 worldPoint(camera->ScreenToWorldPoint(screenPoint));
    std::vector<const BoxCollider2D*> colliders;
    for (const auto& root : _world.Roots()) {
        CollectColliders(*root, colliders);
    }
    const BoxCollider2D* best = nullptr;
    int bestOrder = 0;
    float bestZ = 0.0f;
    // Sorting order decides first, then the smaller z. With (order 5, z 0), (order 5, z -1) and
    // (order 3, z -9) in turn, the first is taken, the second replaces it on z, and the third
    // loses on order despite being nearest.
    for (const BoxCollider2D* collider : colliders) {
        if (!collider->ContainsWorldPoint(worldPoint)) {
            continue;
        }
        const int order = TopSortingOrder(collider->GetNode());
        const float z = collider->GetNode().Position().z;
        // Later colliders in tree order win ties, as they are drawn later.
        if (best == nullptr || order > bestOrder || (order == bestOrder && z <= bestZ)) {
            best = collider;
            bestOrder = order;
            bestZ = z;
        }
    }
    return best != nullptr ? &best->GetNode() : nullptr;
}

// Layout is brought up to date first, since the hit tests read node rectangles. RaycastCanvases
// and RaycastWorld do not do this when called directly.
Node* InputSystem::Raycast(glm::vec2 screenPoint) {
    _world.UpdateLayout();
    if (Node* hit = RaycastCanvases(screenPoint)) {
        return hit;
    }
    return RaycastWorld(screenPoint);
}

// Copies the state as it is now, so callers update position and flags first. The pressed node
// reported is the raw raycast hit, not the ancestor that handles the press.
PointerEventData InputSystem::MakeData(int pointerId, const PointerState& state, glm::vec2 delta) const {
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = state.position;
    data.pressPosition = state.pressPosition;
    data.delta = delta;
    data.dragging = state.dragging;
    data.pressedNode = state.hitNode;
    data.hoveredNode = state.hoverNode;
    return data;
}

void InputSystem::UpdateHover(int pointerId, PointerState& state, Node* newHover, glm::vec2 delta) {
    // A hovered node destroyed in the meantime counts as no hover, so no exit is sent for it.
    Node* oldHover = _world.FindById(state.hoverNode);
    if (oldHover == newHover) {
        return;
    }
    // Exit from the old node up to the first ancestor the two share, enter from the new one up to it.
    Node* common = nullptr;
    // Climbs from the new node until it meets the old one or an ancestor of it. Moving from C to
    // D, both children of B, finds B: C is exited, D is entered, and B hears nothing.
    for (Node* n = newHover; n != nullptr && common == nullptr; n = n->Parent()) {
        if (oldHover != nullptr && (n == oldHover || oldHover->IsDescendantOf(*n))) {
            common = n;
        }
    }
    // Both lists are complete before the first handler runs, because a handler could alter the
    // parent chain being climbed. Each list runs from the deepest node outwards.
    std::vector<Node::Id> exits;
    for (Node* n = oldHover; n != nullptr && n != common; n = n->Parent()) {
        exits.push_back(n->GetId());
    }
    std::vector<Node::Id> enters;
    for (Node* n = newHover; n != nullptr && n != common; n = n->Parent()) {
        enters.push_back(n->GetId());
    }
    // Stored before dispatch, so exit events too already name the new node as the hovered one.
    state.hoverNode = IdOf(newHover);
    const PointerEventData data = MakeData(pointerId, state, delta);
    for (Node::Id id : exits) {
        Execute<IPointerExitHandler>(_world, id, data, [](auto& h, const auto& d) { h.OnPointerExit(d); });
    }
    for (Node::Id id : enters) {
        Execute<IPointerEnterHandler>(_world, id, data, [](auto& h, const auto& d) { h.OnPointerEnter(d); });
    }
}

void InputSystem::PointerDown(int pointerId, glm::vec2 screenPoint) {
    // The first finger down becomes the primary touch and stays so until it lifts; later fingers
    // do not displace it.
    if (pointerId != kMousePointer && _primaryTouch < 0) {
        _primaryTouch = pointerId;
    }
    PointerState& state = _pointers[pointerId];
    if (state.pressed) {
        PointerUp(pointerId, state.position);
    }
    // Set before the raycast and the down handlers, so a handler that asks for the primary press
    // or position sees this one.
    if (IsPrimary(pointerId)) {
        _primaryPressedThisFrame = true;
        _primaryPosition = screenPoint;
    }
    state.position = screenPoint;
    state.pressPosition = screenPoint;
    state.pressed = true;
    state.dragging = false;
    state.clickEligible = true;

    Node* hit = Raycast(screenPoint);
    UpdateHover(pointerId, state, hit);
    state.hitNode = IdOf(hit);
    // Press, click and drag targets are found separately and may differ. For a button inside a
    // scroll view, the button can take press and click while the scroll view takes the drag.
    Node* downHandler = FindHandler<IPointerDownHandler>(hit);
    Node* clickHandler = FindHandler<IPointerClickHandler>(hit);
    // This node gets the matching up event. Without a down handler the click handler stands in, so
    // it can still learn of the release.
    state.pressNode = IdOf(downHandler != nullptr ? downHandler : clickHandler);
    state.clickNode = IdOf(clickHandler);
    state.dragNode = IdOf(FindHandler<IDragHandler>(hit));
    const PointerEventData data = MakeData(pointerId, state, {0.0f, 0.0f});
    if (downHandler != nullptr) {
        Execute<IPointerDownHandler>(_world, downHandler->GetId(), data,
                                     [](auto& h, const auto& d) { h.OnPointerDown(d); });
    }
}

void InputSystem::PointerMove(int pointerId, glm::vec2 screenPoint) {
    PointerState& state = _pointers[pointerId];
    // Must be taken before the stored position is overwritten, or the movement would always be
    // zero.
    const glm::vec2 delta = screenPoint - state.position;
    state.position = screenPoint;
    if (IsPrimary(pointerId)) {
        _primaryPosition = screenPoint;
    }
    // Touches hover only while down; the mouse hovers always.
    if (pointerId == kMousePointer || state.pressed) {
        UpdateHover(pointerId, state, Raycast(screenPoint), delta);
    }
    if (!state.pressed || state.dragNode == 0) {
        return;
    }
    if (!state.dragging) {
        // Measured from the press point, not from the last move, so slow movement adds up. At a
        // threshold of 10, a press at (100, 100) moved to (106, 100) is 6 away and waits; on to
        // (106, 108) it is 10 away and drags.
        if (glm::length(screenPoint - state.pressPosition) < _dragThreshold) {
            return;
        }
        // Set before the event data is made, so the begin event already reports a drag. The click
        // stays cancelled even if the pointer returns to where it started.
        state.dragging = true;
        state.clickEligible = false;
        const PointerEventData begin = MakeData(pointerId, state, delta);
        if (state.pressNode != 0 && state.pressNode != state.dragNode) {
            // A drag taken over by another node (a scroll view under a button) releases the pressed one.
            Execute<IPointerUpHandler>(_world, state.pressNode, begin,
                                       [](auto& h, const auto& d) { h.OnPointerUp(d); });
            // Cleared so that PointerUp does not send this node a second up event.
            state.pressNode = 0;
        }
        Execute<IBeginDragHandler>(_world, state.dragNode, begin,
                                   [](auto& h, const auto& d) { h.OnBeginDrag(d); });
    }
    // The move that starts a drag sends both a begin and a drag event with the same delta, so no
    // movement is lost to the threshold.
    Execute<IDragHandler>(_world, state.dragNode, MakeData(pointerId, state, delta),
                          [](auto& h, const auto& d) { h.OnDrag(d); });
}

void InputSystem::PointerUp(int pointerId, glm::vec2 screenPoint) {
    // Looked up without inserting: a release of an unknown or unpressed pointer is ignored and
    // leaves no entry behind.
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end() || !it->second.pressed) {
        return;
    }
    PointerState& state = it->second;
    const glm::vec2 delta = screenPoint - state.position;
    state.position = screenPoint;
    state.pressed = false;
    if (IsPrimary(pointerId)) {
        _primaryPosition = screenPoint;
    }
    Node* hit = Raycast(screenPoint);
    // Made while the drag flag is still set, so up and end-drag handlers can tell that a drag is
    // finishing.
    const PointerEventData data = MakeData(pointerId, state, delta);
    if (state.pressNode != 0) {
        Execute<IPointerUpHandler>(_world, state.pressNode, data,
                                   [](auto& h, const auto& d) { h.OnPointerUp(d); });
    }
    // Compares click handlers, not raw hits: pressing a button's label and releasing on its icon
    // still clicks. The test against 0 keeps two misses from counting as a match.
    if (state.clickEligible && state.clickNode != 0 &&
        IdOf(FindHandler<IPointerClickHandler>(hit)) == state.clickNode) {
        Execute<IPointerClickHandler>(_world, state.clickNode, data,
                                      [](auto& h, const auto& d) { h.OnPointerClick(d); });
    }
    if (state.dragging) {
        Execute<IEndDragHandler>(_world, state.dragNode, data,
                                 [](auto& h, const auto& d) { h.OnEndDrag(d); });
    }
    state.dragging = false;
    state.pressNode = state.clickNode = state.dragNode = 0;
    // The mouse still points somewhere after a release, so it hovers whatever is under it. A
    // lifted finger points nowhere and exits everything it was over.
    if (pointerId == kMousePointer) {
        UpdateHover(pointerId, state, hit);
    } else {
        UpdateHover(pointerId, state, nullptr);
        // Erased only after the exits are sent, since UpdateHover works on the state held in this
        // entry.
        _pointers.erase(it);
        // Frees the role for the next finger that goes down; one already resting on the screen is
        // not promoted.
        if (_primaryTouch == pointerId) {
            _primaryTouch = -1;
        }
    }
}

void InputSystem::KeyDown(Key key) {
    if (key != Key::Unknown) {
        OnKeyDown.Invoke(key);
    }
}

} // namespace cardroom::engine
