#pragma once

#include <vector>

#include "engine/tween/Sequence.h"
#include "ui/Behaviour.h"
#include "ui/animation/AnchoredPositionEntry.h"
#include "ui/animation/SizeDeltaEntry.h"

namespace cardroom::engine {
class CanvasGroup;
}

namespace cardroom::lobby {

// The radial menu's animation. Showing: the backing circle opens, then the buttons fly out one after the
// other, each later than the one before by one more delay step (button i starts at C + delay x i(i+1)/2,
// C the circle's length). Hiding: the buttons fly back from the last to the first on the same growing steps,
// and the circle closes together with the first button. Template values: "buttonsShowAnimations" and
// "buttonsHideAnimations" (arrays of anchored-position entries, refs "buttonsShowAnimations[i]"),
// "circleShowEntry" and "circleHideEntry" (size entries), "buttonsMoveDelay" (0.05); reference
// "canvasGroup" (default: the animator's own node).
class OptionsViewAnimator : public ui::Behaviour {
public:
    ~OptionsViewAnimator() override;

    void Show();
    void Hide();

    // When button i of n starts, from the start of the show or hide sequence.
    static float ShowStart(float circleDuration, float delay, int i);
    static float HideStart(float delay, int i, int buttonCount);
    bool IsPlaying() const { return _sequence.IsPlaying(); }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    void SetGroup(bool enabled);

    std::vector<ui::AnchoredPositionEntry> _buttonsShowAnimations;
    std::vector<ui::AnchoredPositionEntry> _buttonsHideAnimations;
    ui::SizeDeltaEntry _circleShowEntry;
    ui::SizeDeltaEntry _circleHideEntry;
    bool _hasCircle = false;
    float _buttonsMoveDelay = 0.05f;
    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::Sequence _sequence;
};

} // namespace cardroom::lobby
