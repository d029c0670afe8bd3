/*
 * Puts the picture and the level's number into the pop-up and reads its waiting time from the
 * animator. A layout may leave out either reference; its setter then does nothing.
 */
#include "economy/levelup/LevelupPopup.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"

namespace cardroom::economy {

void LevelupPopup::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _profileImage = later.OptionalRefComponent<engine::RawImage>("profileImage");
        _levelText = later.OptionalRefComponent<engine::Text>("levelText");
    });
}

void LevelupPopup::SetProfileImage(const std::shared_ptr<engine::Texture>& texture) {
    if (_profileImage != nullptr) {
        _profileImage->SetTexture(texture);
        _profileImage->SetEnabled(texture != nullptr);
    }
}

void LevelupPopup::SetLevelText(const std::string& text) {
    if (_levelText != nullptr) {
        _levelText->SetText(text);
    }
}

// A view without an animator falls back on the animator class's default, so the caller gets a
// waiting time either way.
float LevelupPopup::SecondsToWaitAndHide() const {
    const LevelupPopupAnimator* animator = Animator();
    return animator != nullptr ? animator->SecondsToWaitAndHide()
                               : LevelupPopupAnimator::DEFAULT_SECONDS_TO_WAIT_AND_HIDE;
}

} // namespace cardroom::economy
