#pragma once

#include <vector>

#include "engine/canvas/Selectable.h"
#include "engine/scenegraph/Event.h"

namespace cardroom::engine {

class ToggleGroup;

// An on/off control. A tap flips it (in a group that does not allow switching off, a tap on the toggle that
// is on does nothing). OnValueChanged is raised on every change except SetIsOnWithoutNotify; the graphic
// (a checkmark) is enabled while the toggle is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;

    Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn);
    void SetIsOnWithoutNotify(bool isOn);

    Graphic* GetGraphic() const { return _graphic; }
    void SetGraphic(Graphic* graphic);

    ToggleGroup* Group() const { return _group; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& data) override;

private:
    friend class ToggleGroup;
    void Set(bool isOn, bool notify);
    void UpdateGraphic();

    bool _isOn = false;
    Graphic* _graphic = nullptr;
    ToggleGroup* _group = nullptr;
};

// Keeps at most one of its toggles on: turning one on turns the one that was on off (with notification).
class ToggleGroup : public Component {
public:
    ~ToggleGroup() override;

    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& Toggles() const { return _toggles; }

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool notify);

    bool _allowSwitchOff = false;
    std::vector<Toggle*> _toggles;
};

} // namespace cardroom::engine
