/*
 * Republishes the pointer handler calls a node receives as events that other code can subscribe
 * to. Each override passes its data straight to the matching event and keeps no state.
 */
#pragma once

#include "engine/input/PointerHandlers.h"
#include "engine/scenegraph/Component.h"
#include "engine/scenegraph/Event.h"

namespace cardroom::engine {

// Pointer events of its node as engine events, for code that listens rather than derives (a card's tap, a
// seat's tap, a drag area).
class PointerEvents : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    // Arguments arrive by reference and belong to the dispatcher, so a listener that needs them
    // after its call should copy them.
    Event<const PointerEventData&> Down;
    Event<const PointerEventData&> Up;
    Event<const PointerEventData&> Click;
    Event<const PointerEventData&> Enter;
    Event<const PointerEventData&> Exit;
    Event<const PointerEventData&> BeginDrag;
    Event<const PointerEventData&> Drag;
    Event<const PointerEventData&> EndDrag;

    // Implementing all these interfaces makes the node a handler for each kind of event even with
    // no listeners. While enabled it therefore stops presses, clicks and drags from reaching
    // handlers on its ancestors.
    void OnPointerDown(const PointerEventData& data) override { Down.Invoke(data); }
    void OnPointerUp(const PointerEventData& data) override { Up.Invoke(data); }
    void OnPointerClick(const PointerEventData& data) override { Click.Invoke(data); }
    void OnPointerEnter(const PointerEventData& data) override { Enter.Invoke(data); }
    void OnPointerExit(const PointerEventData& data) override { Exit.Invoke(data); }
    void OnBeginDrag(const PointerEventData& data) override { BeginDrag.Invoke(data); }
    void OnDrag(const PointerEventData& data) override { Drag.Invoke(data); }
    void OnEndDrag(const PointerEventData& data) override { EndDrag.Invoke(data); }
};

} // namespace cardroom::engine
