#pragma once

#include <memory>
#include <string>

#include "engine/scenegraph/Event.h"
#include "ui/BaseView.h"
#include "ui/animation/BasePopupAnimator.h"

namespace cardroom::engine {
class Button;
class Image;
class RawImage;
class RectTransform;
class Text;
class Texture;
} // namespace cardroom::engine

namespace cardroom::lobby {

class LocalizedText;

// The player's profile: name, id, picture, level with its progress bar, and the statistics with the win-rate
// gauge. References "progressFillImage", "winSpectreFillImage" (a filled image), "profileImage" (a raw
// image), "idText" (a localized text whose format takes the id), "nameText", "levelText", "winsPercentText",
// "playedGamesCountText", "looseCountText", "drawsCountText", "closeButton"; value "progressFullWidth" (950).
class ProfilePopup : public ui::BaseView<ui::BasePopupAnimator> {
public:
    static constexpr const char* WINS_PERCENT_FORMAT =
        "<color=#C29038><size=33>%</size></color> <color=#FFEDCB><size=43>{0}</size></color>";

    engine::Event<> OnClose;

    // The fill's width is the full width times the progress clamped to 0..1.
    void SetProgress(float progress);
    // None keeps the stand-in picture.
    void SetProfileImage(const std::shared_ptr<engine::Texture>& texture);
    void SetProfileName(const std::string& name);
    void SetId(const std::string& id);
    void SetLevel(int level);
    void SetWinSpectreFillAmount(float amount);
    void SetWinsPercent(int percent);
    void SetPlayedGamesCount(int count);
    void SetLooseCount(int count);
    void SetDrawsCount(int count);

    float ProgressWidth() const;
    float WinSpectreFillAmount() const;
    const std::string& WinsPercentText() const;

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    static void SetNumber(engine::Text* text, int value);

    float _progressFullWidth = 950.0f;
    engine::RectTransform* _progressFillImage = nullptr;
    engine::Image* _winSpectreFillImage = nullptr;
    engine::RawImage* _profileImage = nullptr;
    LocalizedText* _idText = nullptr;
    engine::Text* _nameText = nullptr;
    engine::Text* _levelText = nullptr;
    engine::Text* _winsPercentText = nullptr;
    engine::Text* _playedGamesCountText = nullptr;
    engine::Text* _looseCountText = nullptr;
    engine::Text* _drawsCountText = nullptr;
    engine::Button* _closeButton = nullptr;
};

} // namespace cardroom::lobby
