#pragma once

#include <vector>

#include "economy/rateus/RateUsStarButton.h"
#include "engine/scenegraph/Event.h"
#include "ui/BaseView.h"
#include "ui/BaseViewAnimator.h"
#include "ui/animation/CanvasGroupFadeEntry.h"

namespace cardroom::engine {
class Button;
class FrameLoop;
} // namespace cardroom::engine

namespace cardroom::economy {

// The rate-us pop-up fades in and out: "fadeEntry" is a canvas-group fade entry (its target defaults to the
// animator's node, which holds the canvas group). The fades run in the frame loop's tweens.
class RateUsPopupAnimator : public ui::BaseViewAnimator {
public:
    void Show(ui::ViewCallback callback) override;
    void Hide(ui::ViewCallback callback) override;
    void Configure(engine::ComponentBuildContext& context) override;
    // Set by its registration, before Configure; the animator throws when it is created without one.
    void SetFrameLoop(engine::FrameLoop& loop) { _loop = &loop; }

protected:
    void OnCreated() override;

private:
    engine::FrameLoop* _loop = nullptr;
    ui::CanvasGroupFadeEntry _fadeEntry;
};

// The star rating of the game. References "stars[i]" (the star buttons, leftmost first), "rateButton" and
// "skipButton"; the buttons are hooked when the listeners are added and end with the view's nodes.
class RateUsPopup : public ui::BaseView<RateUsPopupAnimator> {
public:
    engine::Event<> OnRateButtonClick;
    engine::Event<> OnSkipButtonClick;

    const std::vector<RateUsStarButton*>& Stars() const { return _stars; }
    void SetRateButtonInteractable(bool interactable);
    bool IsRateButtonInteractable() const;

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    std::vector<RateUsStarButton*> _stars;
    engine::Button* _rateButton = nullptr;
    engine::Button* _skipButton = nullptr;
};

} // namespace cardroom::economy
