#pragma once

#include <memory>

#include "engine/runtime/Lifetime.h"
#include "engine/canvas/Toggle.h"
#include "ui/Behaviour.h"
#include "ui/widgets/IToggle.h"

namespace cardroom::ui {

// The base of the game's switches over the engine's Toggle (reference "toggle", else the one on its own
// node). Every change of the control, by the player or by SetValue, first updates the look (UpdateView),
// then raises ValueChanged. Concrete switches decide their look in UpdateView.
class BaseToggle : public Behaviour, public IToggle {
public:
    ~BaseToggle() override;

    bool IsOn() const override;
    void SetValue(bool value) override;
    void SetValueWithoutNotify(bool value) override;
    engine::Event<bool>& ValueChanged() override { return _valueChanged; }

    engine::Toggle* Control() const { return _toggle; }
    void SetControl(engine::Toggle* toggle) { _toggle = toggle; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    virtual void UpdateView(bool isOn) = 0;
    void OnCreated() override;

    engine::Toggle* _toggle = nullptr;

private:
    engine::Toggle& RequireControl() const;

    engine::Event<bool> _valueChanged;
    engine::Event<bool>::ListenerId _listener = 0;
    // The control may outlive the switch: its listener then does nothing.
    engine::Lifetime _lifetime;
};

} // namespace cardroom::ui
