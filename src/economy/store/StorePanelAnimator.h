#pragma once

#include "engine/tween/Ease.h"
#include "ui/BaseViewAnimator.h"

namespace cardroom::economy {

// The store panel slides in from the left while it fades in (alpha to 1 over 0.8 x duration, x to 0 over
// the duration with the ease), and slides out to the left by the width of the screen while it fades out
// (over the duration). Template values "duration" (0.3333) and "ease" ("InOutQuad"); the view's node has a
// CanvasGroup.
class StorePanelAnimator : public ui::BaseViewAnimator {
public:
    void Show(ui::ViewCallback callback) override;
    void Hide(ui::ViewCallback callback) override;

    void Configure(engine::ComponentBuildContext& context) override;

    float _duration = 0.3333f;
    engine::Ease _ease = engine::Ease::InOutQuad;
};

} // namespace cardroom::economy
