#pragma once

#include "engine/canvas/RectTransform.h"
#include "engine/input/PointerHandlers.h"
#include "engine/scenegraph/Component.h"
#include "engine/scenegraph/Event.h"

namespace cardroom::engine {

// A vertical scroll view: dragging moves the content up and down inside the viewport, clamped so that the
// content never leaves a gap. The normalised position is 0 with the content's bottom at the viewport's
// bottom and 1 with its top at the viewport's top. The viewport defaults to the scroll view's own rectangle;
// give it a RectMask2D to clip the content.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Event<float> OnValueChanged;

    RectTransform* Content() const { return _content; }
    void SetContent(RectTransform* content) { _content = content; }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool vertical) { _vertical = vertical; }

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    // The content's bottom and top edges in the viewport's space.
    bool ContentEdges(float& bottom, float& top, float& viewBottom, float& viewTop) const;
    void MoveContent(float dy);

    RectTransform* _content = nullptr;
    RectTransform* _viewport = nullptr;
    bool _vertical = true;
};

} // namespace cardroom::engine
