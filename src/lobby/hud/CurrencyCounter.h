#pragma once

#include "engine/tween/Tween.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Node;
class Text;
} // namespace cardroom::engine

namespace cardroom::lobby {

// One currency on the HUD: the number (grouped by spaces, "1 234 567") on the text of its node and the icon
// that reward particles fly to. A jump to a new value is counted up or down over "countDuration" seconds
// (0.5); a value one step from the last one (a count that someone else is already running, such as the
// lobby's stake) is followed at once. Template: {"type": "CurrencyCounter", "values": {"countDuration": 0.5},
// "refs": {"icon": "../GoldIcon"}} beside a Text.
class CurrencyCounter : public ui::Behaviour {
public:
    ~CurrencyCounter() override;

    // Shows the value at once, without counting.
    void Show(int value);
    // Counts from what is shown to the value (or follows it at once, see above).
    void CountTo(int value);

    // The number shown now and the value it is going to.
    int ShownValue() const { return _shown; }
    int TargetValue() const { return _target; }
    bool IsCounting() const { return _count.IsPlaying(); }
    engine::Node* Icon() const { return _icon; }
    float CountDuration() const { return _countDuration; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    void Write(int value);

    engine::Text* _text = nullptr;
    engine::Node* _icon = nullptr;
    float _countDuration = 0.5f;
    int _shown = 0;
    int _target = 0;
    engine::Tween _count;
};

} // namespace cardroom::lobby
