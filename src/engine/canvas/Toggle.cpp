/*
 * Switches toggles on and off and keeps a group down to one that is on. Changes made on a toggle
 * go through Set(), which updates the graphic, lets the group turn the others off and then raises
 * the event. The group writes its members' state directly. Toggle and group point at each other,
 * and each destructor clears the other's pointer.
 */
#include "engine/canvas/Toggle.h"

#include <algorithm>

namespace cardroom::engine {

Toggle::~Toggle() {
    if (_group != nullptr) {
        _group->Unregister(*this);
    }
}

void Toggle::SetIsOn(bool isOn) {
    Set(isOn, true);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    Set(isOn, false);
}

void Toggle::Set(bool isOn, bool notify) {
    if (_isOn == isOn) {
        // Refreshed even without a change, so the graphic matches the state if something else
        // enabled or disabled it.
        UpdateGraphic();
        return;
    }
    // A silent switch-off passes this check, so SetIsOnWithoutNotify(false) can leave the group
    // with none on.
    if (!isOn && _group != nullptr && !_group->AllowSwitchOff() && _group->ActiveToggle() == this && notify) {
        // The group needs one toggle on; only another toggle turning on (or the group) switches this one off.
        return;
    }
    _isOn = isOn;
    UpdateGraphic();
    if (isOn && _group != nullptr) {
        // Runs before this toggle's own event, so the others report false before this one reports
        // true.
        _group->NotifyToggleOn(*this, notify);
    }
    if (notify) {
        OnValueChanged.Invoke(_isOn);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (_graphic != nullptr) {
        _graphic->SetEnabled(_isOn);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group == group) {
        return;
    }
    if (_group != nullptr) {
        _group->Unregister(*this);
    }
    _group = group;
    if (_group != nullptr) {
        _group->Register(*this);
        // Joining while on counts as turning on: the newcomer wins and the others go off with
        // notification.
        if (_isOn) {
            _group->NotifyToggleOn(*this, true);
        }
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

ToggleGroup::~ToggleGroup() {
    for (Toggle* toggle : _toggles) {
        toggle->_group = nullptr;
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end()) {
        _toggles.push_back(&toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(_toggles, &toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // Iterates over a copy because a handler may add or remove toggles in the group.
    for (Toggle* toggle : std::vector<Toggle*>(_toggles)) {
        if (toggle != &on && toggle->IsOn()) {
            // Set directly because Set() could refuse: the old toggle may still be the group's
            // active one here.
            toggle->_isOn = false;
            toggle->UpdateGraphic();
            if (notify) {
                toggle->OnValueChanged.Invoke(false);
            }
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* toggle : _toggles) {
        if (toggle->IsOn()) {
            return toggle;
        }
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* toggle : std::vector<Toggle*>(_toggles)) {
        if (toggle->IsOn()) {
            // Bypasses Set(), so this works even when the group does not allow switching off.
            toggle->_isOn = false;
            toggle->UpdateGraphic();
            if (notify) {
                toggle->OnValueChanged.Invoke(false);
            }
        }
    }
}

} // namespace cardroom::engine
