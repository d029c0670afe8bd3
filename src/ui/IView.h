#pragma once

#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Node.h"
#include "ui/ViewType.h"

namespace cardroom::ui {

// What every view offers: its type, its root node (shown and hidden), its rectangle (placed under a layer),
// its show options, and the opening and closing of the view. The handlers may be empty.
class IView {
public:
    virtual ~IView() = default;

    virtual ViewType GetViewType() const = 0;
    virtual engine::Node& RootNode() const = 0;
    virtual engine::RectTransform& Transform() const = 0;
    virtual const ViewShowOptions& ShowOptions() const = 0;
    virtual void Open(ViewCallback handler) = 0;
    virtual void Close(ViewCallback handler) = 0;
};

} // namespace cardroom::ui
