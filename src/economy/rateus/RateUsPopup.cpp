#include "economy/rateus/RateUsPopup.h"

#include "engine/canvas/Button.h"
#include "engine/tween/TweenManager.h"
#include "ui/animation/EntryValues.h"

namespace cardroom::economy {

void RateUsPopupAnimator::Configure(engine::ComponentBuildContext& context) {
    _fadeEntry = ui::CanvasGroupFadeEntry::Read(ui::EntryValues(context, "fadeEntry"));
}

void RateUsPopupAnimator::Show(ui::ViewCallback callback) {
    PlayAnimation(_fadeEntry.GetShowTween(engine::TweenManager::Current()), std::move(callback));
}

void RateUsPopupAnimator::Hide(ui::ViewCallback callback) {
    PlayAnimation(_fadeEntry.GetHideTween(engine::TweenManager::Current()), std::move(callback));
}

void RateUsPopup::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        for (std::size_t i = 0;; ++i) {
            auto* star = later.OptionalRefComponent<RateUsStarButton>("stars[" + std::to_string(i) + "]");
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
    return _rateButton != nullptr && _rateButton->Interactable();
}

} // namespace cardroom::economy
