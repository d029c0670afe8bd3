#pragma once

#include "engine/scenegraph/Node.h"
#include "ui/IView.h"

namespace cardroom::ui {

// A drawing surface for the views of one type: a canvas with a sorting order (higher draws above lower).
class ILayer {
public:
    virtual ~ILayer() = default;

    virtual engine::Node& Transform() const = 0;
    virtual ViewType GetViewType() const = 0;
    virtual int SortingOrder() const = 0;
    // Places the view's rectangle under the layer, keeping its local placement.
    virtual void SetView(IView& view) = 0;
    virtual void SetSortingOrder(int order) = 0;
    // Back to the sorting order the canvas had when the layer was created.
    virtual void ResetSortingOrder() = 0;
    // Turns the canvas and its input ray-caster on or off together.
    virtual void SetCanvasEnabled(bool isEnabled) = 0;
};

} // namespace cardroom::ui
