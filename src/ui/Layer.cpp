/*
 * Gives the views of one type a canvas to be drawn on and ordered by. Creation looks up the canvas
 * and remembers its order; the sorting and enabling calls then go through RequireCanvas, which
 * throws when there is none.
 */
#include "ui/Layer.h"

#include <stdexcept>
#include <string>

#include "engine/scenegraph/Node.h"

namespace cardroom::ui {

void Layer::Configure(engine::ComponentBuildContext& context) {
    // The choice is cast straight to ViewType, so the names must stay in the order of the
    // enumerators.
    _viewType = static_cast<ViewType>(context.Choice(
        "viewType", {"Screen", "Hud", "Popup", "Notification", "Panel"}, static_cast<int>(_viewType)));
}

void Layer::OnCreated() {
    _canvas = GetNode().GetComponent<engine::Canvas>();
    _raycaster = GetNode().GetComponent<engine::GraphicRaycaster>();
    if (_canvas != nullptr) {
        _defaultSortingOrder = _canvas->SortingOrder();
    }
}

engine::Canvas& Layer::RequireCanvas() const {
    if (_canvas == nullptr) {
        throw std::logic_error("The layer \"" + GetNode().Path() + "\" has no Canvas on its node.");
    }
    return *_canvas;
}

int Layer::SortingOrder() const {
    return RequireCanvas().SortingOrder();
}

void Layer::SetView(IView& view) {
    view.Transform().GetNode().SetParent(&GetNode(), false);
}

void Layer::SetSortingOrder(int order) {
    RequireCanvas().SetSortingOrder(order);
}

void Layer::ResetSortingOrder() {
    RequireCanvas().SetSortingOrder(_defaultSortingOrder);
}

void Layer::SetCanvasEnabled(bool isEnabled) {
    RequireCanvas().SetEnabled(isEnabled);
    // Unlike the canvas, the ray-caster is optional.
    if (_raycaster != nullptr) {
        _raycaster->SetEnabled(isEnabled);
    }
}

} // namespace cardroom::ui
