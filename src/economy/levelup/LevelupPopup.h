#pragma once

#include <memory>
#include <string>

#include "economy/levelup/LevelupPopupAnimator.h"
#include "ui/BaseView.h"

namespace cardroom::engine {
class RawImage;
class Text;
class Texture;
} // namespace cardroom::engine

namespace cardroom::economy {

// The pop-up that tells the player he reached a level: his picture and the level's number. References
// "profileImage" (a raw image; hidden without a picture, so that the stand-in behind it shows) and
// "levelText".
class LevelupPopup : public ui::BaseView<LevelupPopupAnimator> {
public:
    void SetProfileImage(const std::shared_ptr<engine::Texture>& texture);
    void SetLevelText(const std::string& text);
    float SecondsToWaitAndHide() const;

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;

private:
    engine::RawImage* _profileImage = nullptr;
    engine::Text* _levelText = nullptr;
};

} // namespace cardroom::economy
