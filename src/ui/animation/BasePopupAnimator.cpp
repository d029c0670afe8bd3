#include "ui/animation/BasePopupAnimator.h"

#include <utility>

#include "ui/animation/EntryValues.h"

namespace cardroom::ui {

BasePopupAnimator::~BasePopupAnimator() {
    _running.Kill();
}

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
        _hideEntry.SetAnchoredPosition(_hideEntry.ToPosition());
    }
}

void BasePopupAnimator::Show(ViewCallback callback) {
    Play(_showEntry.GetSequence(), std::move(callback));
}

void BasePopupAnimator::Hide(ViewCallback callback) {
    Play(_hideEntry.GetTween(), std::move(callback));
}

void BasePopupAnimator::Play(engine::Tween tween, ViewCallback callback) {
    _running.Kill();
    ViewCallback interrupted = std::exchange(_pending, std::move(callback));
    _running = std::move(tween);
    // The tween is killed with the animator, so it never calls back into a destroyed one.
    _running.OnComplete([this] { Invoke(std::exchange(_pending, {})); });
    Invoke(interrupted);
}

} // namespace cardroom::ui
