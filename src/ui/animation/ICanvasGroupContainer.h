#pragma once

#include "engine/scenegraph/Event.h"

namespace cardroom::ui {

// A group of controls that fades in and out.
class ICanvasGroupContainer {
public:
    virtual ~ICanvasGroupContainer() = default;
    virtual void Show(float duration) = 0;
    virtual void Hide(float duration) = 0;
    // Raised when a hide or a show fade has ended.
    virtual engine::Event<>& OnHidden() = 0;
    virtual engine::Event<>& OnShown() = 0;
};

} // namespace cardroom::ui
