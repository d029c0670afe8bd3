#pragma once

#include "engine/tween/Tween.h"
#include "ui/BaseViewAnimator.h"
#include "ui/animation/AnchoredPositionEntry.h"
#include "ui/animation/AnchoredPositionWIthPunchEntry.h"

namespace cardroom::ui {

// The standard pop-up animation: the pop-up waits outside the screen at the hide entry's position, slides in
// with an overshoot (to the punch position, then the final one) and slides out again. Both entries move the
// view's own rectangle. Template values "showEntry" and "hideEntry" (see EntryValues). An animation cut short
// by the next one still calls back (see BaseViewAnimator).
class BasePopupAnimator : public BaseViewAnimator {
public:
    void Show(ViewCallback callback) override;
    void Hide(ViewCallback callback) override;

    void Configure(engine::ComponentBuildContext& context) override;
    // In-code set-up, before Create(); the entries' targets are replaced by the view's rectangle.
    void SetEntries(const AnchoredPositionWIthPunchEntry& showEntry, const AnchoredPositionEntry& hideEntry);

protected:
    void OnCreated() override;

    AnchoredPositionWIthPunchEntry _showEntry;
    AnchoredPositionEntry _hideEntry;
};

} // namespace cardroom::ui
