#pragma once

#include "engine/scenegraph/Event.h"

namespace cardroom::ui {

// An on/off switch with its own look.
class IToggle {
public:
    virtual ~IToggle() = default;
    virtual bool IsOn() const = 0;
    // Sets the switch; a change updates the look and raises ValueChanged (nothing happens when the value is
    // already set).
    virtual void SetValue(bool value) = 0;
    // Sets the switch silently and updates the look.
    virtual void SetValueWithoutNotify(bool value) = 0;
    virtual engine::Event<bool>& ValueChanged() = 0;
};

} // namespace cardroom::ui
