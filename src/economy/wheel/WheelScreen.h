#pragma once

#include <vector>

#include "economy/wheel/WheelScreenAnimator.h"
#include "engine/scenegraph/Event.h"
#include "ui/BaseView.h"

namespace cardroom::engine {
class Button;
class Node;
} // namespace cardroom::engine

namespace cardroom::economy {

class WheelSector;
class WheelSword;

// The wheel of fortune's screen. References "sectorsContainer" (the rotating parent of the sectors),
// "sectorsParent" (optional: the node under it where the sectors are placed, which may turn the sectors'
// drawing to the wheel's angles; the container itself without it), "sword" (the WheelSword) and
// "settingsButton"; the sectors are placed by the controller. The settings button is
// hooked when the listeners are added.
class WheelScreen : public ui::BaseView<WheelScreenAnimator> {
public:
    engine::Event<> OnSettingsClick;

    engine::Node& SectorsContainer() const { return *_sectorsContainer; }
    engine::Node& SectorsParent() const { return _sectorsParent != nullptr ? *_sectorsParent : *_sectorsContainer; }
    WheelSword& Sword() const { return *_sword; }
    std::vector<WheelSector*>& Sectors() { return _sectors; }
    const std::vector<WheelSector*>& Sectors() const { return _sectors; }

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    engine::Node* _sectorsContainer = nullptr;
    engine::Node* _sectorsParent = nullptr;
    WheelSword* _sword = nullptr;
    engine::Button* _settingsButton = nullptr;
    std::vector<WheelSector*> _sectors;
};

} // namespace cardroom::economy
