/*
 * Stands between an engine Toggle and the game's listeners: OnCreated adds one listener to the
 * control, which refreshes the look and then passes the value on. The on/off state is read from
 * the control each time, so there is no second copy to keep in step.
 */
#include "ui/widgets/BaseToggle.h"

#include <stdexcept>

#include "engine/scenegraph/Node.h"

namespace cardroom::ui {

BaseToggle::~BaseToggle() {
    _lifetime.End();
}

void BaseToggle::Configure(engine::ComponentBuildContext& context) {
    if (context.OptionalRef("toggle") != nullptr) {
        context.Later([this](engine::ComponentBuildContext& later) {
            _toggle = &later.RefComponent<engine::Toggle>("toggle");
        });
    }
}

void BaseToggle::OnCreated() {
    if (_toggle == nullptr) {
        _toggle = GetNode().GetComponent<engine::Toggle>();
    }
    if (_toggle == nullptr) {
        return;
    }
    engine::LifetimeWatch alive = _lifetime.Watch();
    _listener = _toggle->OnValueChanged.AddListener([this, alive](bool value) {
        if (alive.Alive()) {
            UpdateView(value);
            _valueChanged.Invoke(value);
        }
    });
}

engine::Toggle& BaseToggle::RequireControl() const {
    // Reading or setting the switch needs a control; a missing one is reported with the node's
    // path.
    if (_toggle == nullptr) {
        throw std::logic_error("The switch \"" + GetNode().Path() + "\" has no Toggle.");
    }
    return *_toggle;
}

bool BaseToggle::IsOn() const {
    return RequireControl().IsOn();
}

void BaseToggle::SetValue(bool value) {
    RequireControl().SetIsOn(value);
}

void BaseToggle::SetValueWithoutNotify(bool value) {
    RequireControl().SetIsOnWithoutNotify(value);
    // The silent set raises no event to run the listener, so the look is updated here.
    UpdateView(value);
}

} // namespace cardroom::ui
