/*
 * Moves the sword under the pointer and, when it is let go, flies it to the wheel's centre.
 * Pointer events set _isDragged, which lets OnDrag pass movements to DragBy and EndDrag call
 * Release; the flight's end raises OnDragEnd. _isDraggable is the owner's permission, and Release
 * takes it back, so it must be given again before the next drag.
 */
#include "economy/wheel/WheelSword.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/RectTransform.h"
#include "engine/input/PointerEvents.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"
#include "ui/Listen.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::economy {

WheelSword::~WheelSword() {
    // The flight's completion captures this object, so the flight must not outlast it.
    _flight.Kill();
}

void WheelSword::Configure(engine::ComponentBuildContext& context) {
    _center = context.Vec2("center", _center);
    _radiusX = context.Float("radiusX", _radiusX);
    _radiusY = context.Float("radiusY", _radiusY);
    _maxX = context.Float("maxX", _maxX);
    _minX = context.Float("minX", _minX);
    _initialPosition = context.Vec2("initialPosition", _initialPosition);
}

void WheelSword::OnCreated() {
    _rect = &engine::RectTransform::Of(GetNode());
    if (auto* events = GetNode().GetComponent<engine::PointerEvents>()) {
        _subscriptions += ui::Listen(events->BeginDrag, [this](const engine::PointerEventData&) {
            // Decided once, when the drag begins: a drag begun while the sword was locked stays
            // without effect even if the sword is unlocked halfway.
            _isDragged = _isDraggable && !IsFlying();
        });
        _subscriptions += ui::Listen(events->Drag, [this](const engine::PointerEventData& data) { OnDrag(data); });
        _subscriptions += ui::Listen(events->EndDrag, [this](const engine::PointerEventData&) {
            if (_isDragged) {
                Release();
            }
        });
    }
}

void WheelSword::MoveToInitialPosition() {
    // Stopped first, or a running flight would pull the sword away from the position set below.
    _flight.Kill();
    _isDragged = false;
    GetNode().SetActive(true);
    GetNode().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    _rect->SetAnchoredPosition(_initialPosition);
}

void WheelSword::OnDrag(const engine::PointerEventData& data) {
    if (!_isDragged) {
        return;
    }
    // The pointer moves in screen pixels; the sword in the canvas's units.
    const float scale = GetNode().Parent() != nullptr ? GetNode().Parent()->LossyScale().x : 1.0f;
    // At a parent scale of 0.5, 10 pixels become 20 units; a scale of 0 or less is not divided by
    // and the movement is taken as it is.
    DragBy(scale > 0.0f ? data.delta.x / scale : data.delta.x);
}

void WheelSword::DragBy(float dx) {
    const float x = std::clamp(_rect->AnchoredPosition().x + dx, _minX, _maxX);
    // With the defaults, x = 450 gives a share of 1 - 0.25 = 0.75, so y is about -259.8 and the
    // turn about 47.6 degrees. The clamp keeps the square root from a negative number when the
    // template's maxX exceeds radiusX.
    const float share = std::clamp(1.0f - x * x / (_radiusX * _radiusX), 0.0f, 1.0f);
    _rect->SetAnchoredPosition({x, -_radiusY * std::sqrt(share)});
    GetNode().SetLocalEulerAngles({0.0f, 0.0f, x / _maxX * 90.0f});
}

void WheelSword::Release() {
    // Both flags fall before the flight starts, so pointer events during it cannot move the sword
    // or release it again.
    _isDragged = false;
    _isDraggable = false;
    _flight.Kill();
    engine::Node::Id id = GetNode().GetId();
    engine::World* world = &GetNode().GetWorld();
    _flight = ui::target_tweens::AnchoredPosition(*_rect, _center, 0.15f)
                  .SetEase(engine::Ease::OutQuad)
                  .OnComplete([this, id, world] {
                      if (world->FindById(id) == nullptr) {
                          return;
                      }
                      // Listeners run while the sword is still active; it is hidden once they have
                      // returned.
                      OnDragEnd.Invoke();
                      GetNode().SetActive(false);
                  });
}

} // namespace cardroom::economy
