#pragma once

#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Key.h"
#include "engine/input/PointerEventData.h"
#include "engine/scenegraph/Event.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::engine {

class World;

// Routes pointer input (mouse and touches, fed by the backend) to the scene. A press goes to the topmost
// canvas graphic that is a raycast target under a raycast-blocking path, else to the topmost enabled collider
// in the world (the highest sorting order among the sprites of the collider's node and its children, then the
// nearest, then the last in tree order). Events go to the nearest node from the hit upwards that handles
// them. Screen points are pixels from the bottom-left, y up. Main thread only.
class InputSystem {
public:
    static constexpr int kMousePointer = 0;
    static constexpr float kDefaultDragThreshold = 10.0f;

    explicit InputSystem(World& world) : _world(world) {}

    // Called by the backend at the start of each frame's event polling.
    void BeginFrame();
    void PointerDown(int pointerId, glm::vec2 screenPoint);
    void PointerMove(int pointerId, glm::vec2 screenPoint);
    void PointerUp(int pointerId, glm::vec2 screenPoint);
    // A key was pressed (held keys do not repeat it); raised on OnKeyDown at once. Unknown keys are dropped.
    void KeyDown(Key key);

    // Key presses, in the order of the frame's events.
    Event<Key> OnKeyDown;

    // Whether the primary pointer (the mouse's main button, or the first finger) went down during this
    // frame's events, and where the primary pointer is.
    bool WasPrimaryButtonPressedThisFrame() const { return _primaryPressedThisFrame; }
    bool IsPrimaryButtonHeld() const;
    glm::vec2 PrimaryPointerPosition() const { return _primaryPosition; }

    // The node a press at a screen point would reach (nullptr: nothing).
    Node* Raycast(glm::vec2 screenPoint);
    Node* RaycastCanvases(glm::vec2 screenPoint);
    Node* RaycastWorld(glm::vec2 screenPoint);

    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

private:
    struct PointerState {
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        bool pressed = false;
        bool dragging = false;
        bool clickEligible = false;
        Node::Id hitNode = 0;
        Node::Id pressNode = 0;
        Node::Id clickNode = 0;
        Node::Id dragNode = 0;
        Node::Id hoverNode = 0;
    };

    PointerEventData MakeData(int pointerId, const PointerState& state, glm::vec2 delta) const;
    // The enter and exit events carry `delta`, the movement that brought the pointer there.
    void UpdateHover(int pointerId, PointerState& state, Node* newHover, glm::vec2 delta = {0.0f, 0.0f});
    bool IsPrimary(int pointerId) const;

    World& _world;
    std::map<int, PointerState> _pointers;
    bool _primaryPressedThisFrame = false;
    glm::vec2 _primaryPosition{0.0f};
    int _primaryTouch = -1;
    float _dragThreshold = kDefaultDragThreshold;
};

} // namespace cardroom::engine
