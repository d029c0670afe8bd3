#pragma once

#include <glm/vec2.hpp>

#include "engine/reactive/Subscription.h"
#include "engine/scenegraph/Event.h"
#include "engine/tween/Tween.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class RectTransform;
struct PointerEventData;
} // namespace cardroom::engine

namespace cardroom::economy {

// The sword below the wheel. Dragged by the pointer it runs along the lower half of an ellipse round the
// wheel (x follows the pointer's horizontal movement, clamped to [minX, maxX]; y = -radiusY x
// sqrt(1 - x^2 / radiusX^2)) and turns towards the wheel (x / maxX x 90 degrees); let go, it flies to the
// centre in 0.15 s, raises OnDragEnd and goes. It follows the pointer only while it is draggable (the screen
// makes it so once the wheel spins). Template values: "center" ([24, 30.6]), "radiusX" (900), "radiusY" (300),
// "maxX" (850), "minX" (-850), "initialPosition" ([0, -300]); a PointerEvents on the same node.
class WheelSword : public ui::Behaviour {
public:
    engine::Event<> OnDragEnd;

    ~WheelSword() override;

    // Active, upright, at its initial position, not flying.
    void MoveToInitialPosition();
    void SetDraggable(bool isDraggable) { _isDraggable = isDraggable; }
    bool IsDraggable() const { return _isDraggable; }
    bool IsFlying() const { return _flight.IsPlaying(); }

    // A horizontal movement in canvas units, as a drag moves it.
    void DragBy(float dx);
    void Release();

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    void OnDrag(const engine::PointerEventData& data);

    glm::vec2 _center{24.0f, 30.6f};
    float _radiusX = 900.0f;
    float _radiusY = 300.0f;
    float _maxX = 850.0f;
    float _minX = -850.0f;
    glm::vec2 _initialPosition{0.0f, -300.0f};
    bool _isDraggable = false;
    bool _isDragged = false;
    engine::RectTransform* _rect = nullptr;
    engine::Tween _flight;
    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::economy
