/*
 * Builds the pop-up's show and hide animations from configured scale entries for the flag, the
 * profile picture, the title background and the level. Configure has to read the entries before
 * Show or Hide uses them. Both assemble a sequence and hand it to PlayAnimation with the caller's
 * callback.
 */
#include "economy/levelup/LevelupPopupAnimator.h"

#include "engine/tween/Sequence.h"
#include "ui/animation/EntryValues.h"

namespace cardroom::economy {

void LevelupPopupAnimator::Configure(engine::ComponentBuildContext& context) {
    auto read = [&context](const char* key) {
        return ui::ScaleWIthPunchEntry::Read(ui::EntryValues(context, key));
    };
    _flagShowEntry = read("flagShowEntry");
    _flagHideEntry = read("flagHideEntry");
    _profilePictureShowEntry = read("profilePictureShowEntry");
    _profilePictureHideEntry = read("profilePictureHideEntry");
    _titleBackgroundShowEntry = read("titleBackgroundShowEntry");
    _titleBackgroundHideEntry = read("titleBackgroundHideEntry");
    _levelShowEntry = read("levelShowEntry");
    _levelHideEntry = read("levelHideEntry");
    // The member's current value is the fallback for a missing key.
    _secondsToWaitAndHide = context.Float("secondsToWaitAndHide", _secondsToWaitAndHide);
}

void LevelupPopupAnimator::Show(ui::ViewCallback callback) {
    // Every piece starts from nothing, also after a hide that was cut short.
    for (const ui::ScaleWIthPunchEntry* entry :
         {&_flagShowEntry, &_profilePictureShowEntry, &_titleBackgroundShowEntry, &_levelShowEntry}) {
        entry->SetScale({0.0f, 0.0f, 1.0f});
    }
    engine::Sequence show = engine::Sequence::Create();
    show.Append(_flagShowEntry.GetPunchTween()).Append(_flagShowEntry.GetFinalTween());
    for (const ui::ScaleWIthPunchEntry* entry :
         {&_profilePictureShowEntry, &_titleBackgroundShowEntry, &_levelShowEntry}) {
        // Join runs a piece's punch alongside the previous piece's final tween, and Append puts
        // its own final tween after that. The pieces so overlap in a chain: the picture punches
        // while the flag settles, the title background while the picture settles, and the level
        // while the title background settles.
        show.Join(entry->GetPunchTween()).Append(entry->GetFinalTween());
    }
    PlayAnimation(show, std::move(callback));
}

void LevelupPopupAnimator::Hide(ui::ViewCallback callback) {
    engine::Sequence hide = engine::Sequence::Create();
    // The level, the title background and the picture hide together; the flag is appended, so it
    // goes only after them.
    hide.Append(_levelHideEntry.GetSequence())
        .Join(_titleBackgroundHideEntry.GetSequence())
        .Join(_profilePictureHideEntry.GetSequence())
        .Append(_flagHideEntry.GetSequence());
    PlayAnimation(hide, std::move(callback));
}

} // namespace cardroom::economy
