#pragma once

#include <string>

#include "ui/Behaviour.h"

namespace cardroom::engine {
class Node;
class Text;
} // namespace cardroom::engine

namespace cardroom::economy {

class WheelSectorAnimator;

// One sector of the wheel, on the root of its template ("WheelGoldSector_Yellow", ...): its label, its idle
// and highlighted pictures and the sword stuck in it once it has won. Refs "text", "idle", "highlighted",
// "sword"; the WheelSectorAnimator on the same node.
class WheelSector : public ui::Behaviour {
public:
    const std::string& SectorType() const { return _type; }
    void SetType(const std::string& type) { _type = type; }
    // A label with an "x" (a multiplier) is set off by four spaces.
    void SetText(const std::string& text);
    const std::string& Text() const;

    void Highlight();
    void UnHighlight();
    bool IsHighlighted() const;
    void SetSwordEnabled(bool isEnabled);

    WheelSectorAnimator* Animator() const { return _animator; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    std::string _type;
    engine::Text* _text = nullptr;
    engine::Node* _idle = nullptr;
    engine::Node* _highlighted = nullptr;
    engine::Node* _sword = nullptr;
    WheelSectorAnimator* _animator = nullptr;
};

} // namespace cardroom::economy
