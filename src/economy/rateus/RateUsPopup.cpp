/*
 * Gives the rate-us pop-up its fades and turns its template references into stars and button
 * events. The animator takes its tweens from the frame loop, which must be set before creation.
 * The view only forwards clicks and exposes the stars; what a click means is decided by whoever
 * listens to its events.
 */
#include "economy/rateus/RateUsPopup.h"

#include <stdexcept>

#include "engine/canvas/Button.h"
#include "engine/runtime/FrameLoop.h"
#include "ui/animation/EntryValues.h"

namespace cardroom::economy {

void RateUsPopupAnimator::Configure(engine::ComponentBuildContext& context) {
    _fadeEntry = ui::CanvasGroupFadeEntry::Read(ui::EntryValues(context, "fadeEntry"));
}

void RateUsPopupAnimator::OnCreated() {
    // Show and Hide dereference the loop without a check, so a missing one has to stop the
    // creation here.
    if (_loop == nullptr) {
        throw std::logic_error("A RateUsPopupAnimator has no frame loop to run its fades: register the "
                               "economy's components with the application's frame loop "
                               "(economy::RegisterEconomyComponents(registry, loop)).");
    }
    ui::BaseViewAnimator::OnCreated();
}

void RateUsPopupAnimator::Show(ui::ViewCallback callback) {
    PlayAnimation(_fadeEntry.GetShowTween(_loop->Tweens()), std::move(callback));
}

void RateUsPopupAnimator::Hide(ui::ViewCallback callback) {
    PlayAnimation(_fadeEntry.GetHideTween(_loop->Tweens()), std::move(callback));
}

void RateUsPopup::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        for (std::size_t i = 0;; ++i) {
            auto* star = later.OptionalRefComponent<RateUsStarButton>("stars[" + std::to_string(i) + "]");
            // The first missing index ends the list: with stars[0], stars[1] and stars[3] in the
            // template, only two stars are kept.
            if (star == nullptr) {
                break;
            }
            _stars.push_back(star);
        }
        _rateButton = later.OptionalRefComponent<engine::Button>("rateButton");
        _skipButton = later.OptionalRefComponent<engine::Button>("skipButton");
    });
}

void RateUsPopup::AddListeners() {
    // Both buttons are optional references, so a template without one simply never raises that
    // event.
    if (_rateButton != nullptr) {
        _rateButton->OnClick.AddListener([this] { OnRateButtonClick.Invoke(); });
    }
    if (_skipButton != nullptr) {
        _skipButton->OnClick.AddListener([this] { OnSkipButtonClick.Invoke(); });
    }
}

void RateUsPopup::SetRateButtonInteractable(bool interactable) {
    if (_rateButton != nullptr) {
        _rateButton->SetInteractable(interactable);
    }
}

bool RateUsPopup::IsRateButtonInteractable() const {
    // Without a rate button this is false, which also makes the controller ignore a rate request.
    return _rateButton != nullptr && _rateButton->Interactable();
}

} // namespace cardroom::economy
