/*
 * Swaps the two objects of a store tab's switch, one for on and one for off; either may be missing
 * from the template.
 */
#include "economy/store/StoreToggle.h"

#include "engine/scenegraph/Node.h"

namespace cardroom::economy {

void StoreToggle::Configure(engine::ComponentBuildContext& context) {
    ui::BaseToggle::Configure(context);
    context.Later([this](engine::ComponentBuildContext& later) {
        _selected = later.OptionalRef("selected");
        _normal = later.OptionalRef("normal");
    });
}

void StoreToggle::OnCreated() {
    ui::BaseToggle::OnCreated();
    if (_toggle != nullptr) {
        // Puts the objects in step with the starting state, instead of leaving them as the
        // template has them until the first change.
        UpdateView(IsOn());
    }
}

void StoreToggle::UpdateView(bool isOn) {
    if (_selected != nullptr) {
        _selected->SetActive(isOn);
    }
    if (_normal != nullptr) {
        _normal->SetActive(!isOn);
    }
}

} // namespace cardroom::economy
