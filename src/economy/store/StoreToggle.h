#pragma once

#include "ui/widgets/BaseToggle.h"

namespace cardroom::engine {
class Node;
}

namespace cardroom::economy {

// The switch of a store tab: its selected-state object (reference "selected") shows while it is on, its
// normal-state object (reference "normal") while it is off.
class StoreToggle : public ui::BaseToggle {
public:
    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void UpdateView(bool isOn) override;
    void OnCreated() override;

private:
    engine::Node* _selected = nullptr;
    engine::Node* _normal = nullptr;
};

} // namespace cardroom::economy
