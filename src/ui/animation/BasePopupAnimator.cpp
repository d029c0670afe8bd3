/*
 * Slides a pop-up in with a two-step sequence and out with a single tween. The entries come from
 * Configure or SetEntries; OnCreated then aims both at the view's rectangle, and Show and Hide
 * hand what they build to PlayAnimation.
 */
#include "ui/animation/BasePopupAnimator.h"

#include "ui/animation/EntryValues.h"

namespace cardroom::ui {

void BasePopupAnimator::Configure(engine::ComponentBuildContext& context) {
    _showEntry = AnchoredPositionWIthPunchEntry::Read(EntryValues(context, "showEntry"));
    _hideEntry = AnchoredPositionEntry::Read(EntryValues(context, "hideEntry"));
}

void BasePopupAnimator::SetEntries(const AnchoredPositionWIthPunchEntry& showEntry,
                                   const AnchoredPositionEntry& hideEntry) {
    _showEntry = showEntry;
    _hideEntry = hideEntry;
}

void BasePopupAnimator::OnCreated() {
    BaseViewAnimator::OnCreated();
    if (View() != nullptr) {
        _showEntry._rectTransform = &View()->Transform();
        _hideEntry._rectTransform = &View()->Transform();
        // Uses the target set just above and moves the pop-up at once, so the first Show starts
        // from the hidden position.
        _hideEntry.SetAnchoredPosition(_hideEntry.ToPosition());
    }
}

void BasePopupAnimator::Show(ViewCallback callback) {
    PlayAnimation(_showEntry.GetSequence(), std::move(callback));
}

void BasePopupAnimator::Hide(ViewCallback callback) {
    PlayAnimation(_hideEntry.GetTween(), std::move(callback));
}

} // namespace cardroom::ui
