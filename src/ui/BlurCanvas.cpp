/*
 * Shows or hides a dimming surface behind a view by switching sibling components on and off.
 * Configure resolves the two images, OnCreated finds the canvas and ray-caster and turns both off,
 * and ApplyOption then drives them. Any of these parts may be absent; the missing one is skipped.
 */
#include "ui/BlurCanvas.h"

#include <stdexcept>

#include "engine/scenegraph/Node.h"

namespace cardroom::ui {

void BlurCanvas::Configure(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _blur = later.OptionalRefComponent<engine::Image>("blur");
        _dimmer = later.OptionalRefComponent<engine::Image>("dimmer");
    });
}

void BlurCanvas::OnCreated() {
    _canvas = GetNode().GetComponent<engine::Canvas>();
    _raycaster = GetNode().GetComponent<engine::GraphicRaycaster>();
    // Nothing is dimmed until a view asks for it.
    if (_canvas != nullptr) {
        _canvas->SetEnabled(false);
    }
    if (_raycaster != nullptr) {
        _raycaster->SetEnabled(false);
    }
}

void BlurCanvas::ApplyOption(BlurOption option, int sortingOrder, bool blockSaycasts) {
    // A repeat at the same order changes nothing, but DimmerOnly at 10 followed by DimmerOnly at
    // 20 passes through to move the canvas. Without a canvas the call is never cut short.
    if (option == _currentOption && _canvas != nullptr && sortingOrder == _canvas->SortingOrder()) {
        return;
    }
    auto setEnabled = [](engine::Component* component, bool enabled) {
        if (component != nullptr) {
            component->SetEnabled(enabled);
        }
    };
    switch (option) {
    case BlurOption::None:
        setEnabled(_canvas, false);
        setEnabled(_raycaster, false);
        break;
    case BlurOption::BlurOnly:
    case BlurOption::BlurWithDimmer:
    case BlurOption::DimmerOnly:
        setEnabled(_canvas, true);
        if (_canvas != nullptr) {
            _canvas->SetSortingOrder(sortingOrder);
        }
        if (blockSaycasts) {
            setEnabled(_raycaster, true);
        }
        setEnabled(_blur, false);
        setEnabled(_dimmer, true);
        break;
    default:
        throw std::out_of_range("option");
    }
    // Reached only for a valid option, since the throw above leaves the previous one recorded.
    _currentOption = option;
}

} // namespace cardroom::ui
