#pragma once

#include "ui/BaseViewAnimator.h"
#include "ui/animation/ScaleWIthPunchEntry.h"

namespace cardroom::economy {

// The level-up pop-up comes in piece by piece: the flag grows with a punch, then, each one starting as the
// one before settles, the profile picture, the title's background and the level; it goes out with the level,
// the title's background and the picture shrinking together, then the flag. Template values (scale entries
// with a punch, their targets as references of the same names): "flagShowEntry", "flagHideEntry",
// "profilePictureShowEntry", "profilePictureHideEntry", "titleBackgroundShowEntry",
// "titleBackgroundHideEntry", "levelShowEntry", "levelHideEntry"; "secondsToWaitAndHide" (how long the pop-up
// stays, default 3).
class LevelupPopupAnimator : public ui::BaseViewAnimator {
public:
    static constexpr float DEFAULT_SECONDS_TO_WAIT_AND_HIDE = 3.0f;

    void Show(ui::ViewCallback callback) override;
    void Hide(ui::ViewCallback callback) override;

    void Configure(engine::ComponentBuildContext& context) override;

    float SecondsToWaitAndHide() const { return _secondsToWaitAndHide; }

private:
    ui::ScaleWIthPunchEntry _flagShowEntry;
    ui::ScaleWIthPunchEntry _flagHideEntry;
    ui::ScaleWIthPunchEntry _profilePictureShowEntry;
    ui::ScaleWIthPunchEntry _profilePictureHideEntry;
    ui::ScaleWIthPunchEntry _titleBackgroundShowEntry;
    ui::ScaleWIthPunchEntry _titleBackgroundHideEntry;
    ui::ScaleWIthPunchEntry _levelShowEntry;
    ui::ScaleWIthPunchEntry _levelHideEntry;
    float _secondsToWaitAndHide = DEFAULT_SECONDS_TO_WAIT_AND_HIDE;
};

} // namespace cardroom::economy
