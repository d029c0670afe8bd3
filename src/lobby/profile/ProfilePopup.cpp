/*
 * Writes profile values into the pop-up's widgets and reports the close button as an event.
 * ConfigureView reads the bar's full width and finds the widgets, AddListeners connects the
 * button, and the setters fill in what was found. Every widget is optional, so a setter without
 * its widget does nothing and a getter gives a fallback. The pop-up does not close itself: it
 * raises OnClose and leaves the rest to the listener.
 */
#include "lobby/profile/ProfilePopup.h"

#include <algorithm>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"
#include "lobby/LocalizedText.h"

namespace cardroom::lobby {

namespace {
// Lives for the whole program because WinsPercentText returns a reference to it when the text is
// missing.
const std::string kNoText;
}

void ProfilePopup::ConfigureView(engine::ComponentBuildContext& context) {
    // The member's present value serves as the default, so a template without this value keeps
    // 950.
    _progressFullWidth = context.Float("progressFullWidth", _progressFullWidth);
    context.Later([this](engine::ComponentBuildContext& later) {
        // The bar is resized rather than filled, so its rectangle is kept and not an image
        // component.
        if (engine::Node* fill = later.OptionalRef("progressFillImage")) {
            _progressFillImage = &engine::RectTransform::Of(*fill);
        }
        _winSpectreFillImage = later.OptionalRefComponent<engine::Image>("winSpectreFillImage");
        _profileImage = later.OptionalRefComponent<engine::RawImage>("profileImage");
        _idText = later.OptionalRefComponent<LocalizedText>("idText");
        _nameText = later.OptionalRefComponent<engine::Text>("nameText");
        _levelText = later.OptionalRefComponent<engine::Text>("levelText");
        _winsPercentText = later.OptionalRefComponent<engine::Text>("winsPercentText");
        _playedGamesCountText = later.OptionalRefComponent<engine::Text>("playedGamesCountText");
        _looseCountText = later.OptionalRefComponent<engine::Text>("looseCountText");
        _drawsCountText = later.OptionalRefComponent<engine::Text>("drawsCountText");
        _closeButton = later.OptionalRefComponent<engine::Button>("closeButton");
    });
}

void ProfilePopup::AddListeners() {
    if (_closeButton != nullptr) {
        _closeButton->OnClick.AddListener([this] { OnClose.Invoke(); });
    }
}

// Clamping keeps the bar inside its frame: with a full width of 950, 0.4 gives 380 and 1.5 gives
// 950. NaN is tested first because std::clamp would let it through, while a positive infinity ends
// up as a full bar.
void ProfilePopup::SetProgress(float progress) {
    if (_progressFillImage == nullptr) {
        return;
    }
    // Not a number (no experience needed for the level) reads as no progress.
    const float clamped = progress == progress ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    // Only the width changes; the height is read back and written unchanged.
    _progressFillImage->SetSizeDelta({_progressFullWidth * clamped, _progressFillImage->SizeDelta().y});
}

float ProfilePopup::ProgressWidth() const {
    return _progressFillImage != nullptr ? _progressFillImage->SizeDelta().x : 0.0f;
}

void ProfilePopup::SetProfileImage(const std::shared_ptr<engine::Texture>& texture) {
    if (_profileImage != nullptr) {
        // Without a picture the stand-in drawn behind it shows.
        _profileImage->SetTexture(texture);
        _profileImage->SetEnabled(texture != nullptr);
    }
}

void ProfilePopup::SetProfileName(const std::string& name) {
    if (_nameText != nullptr) {
        _nameText->SetText(name);
    }
}

void ProfilePopup::SetId(const std::string& id) {
    if (_idText != nullptr) {
        _idText->SetText(id);
    }
}

// Shared by the level and the game counts, so they all print as plain decimal digits without
// grouping, and a missing text is checked in one place.
void ProfilePopup::SetNumber(engine::Text* text, int value) {
    if (text != nullptr) {
        text->SetText(std::to_string(value));
    }
}

void ProfilePopup::SetLevel(int level) {
    SetNumber(_levelText, level);
}

// The amount goes to the image as it is, unlike the progress, which is clamped; the caller passes
// a fraction such as 0.5 for half the gauge.
void ProfilePopup::SetWinSpectreFillAmount(float amount) {
    if (_winSpectreFillImage != nullptr) {
        _winSpectreFillImage->SetFillAmount(amount);
    }
}

float ProfilePopup::WinSpectreFillAmount() const {
    return _winSpectreFillImage != nullptr ? _winSpectreFillImage->FillAmount() : 0.0f;
}

void ProfilePopup::SetWinsPercent(int percent) {
    if (_winsPercentText != nullptr) {
        std::string text = WINS_PERCENT_FORMAT;
        // The 3 is the length of "{0}". The format must keep that placeholder: if find failed,
        // replace would throw std::out_of_range. Only the number is inserted, as the percent sign
        // is already part of the format.
        text.replace(text.find("{0}"), 3, std::to_string(percent));
        _winsPercentText->SetText(std::move(text));
    }
}

const std::string& ProfilePopup::WinsPercentText() const {
    return _winsPercentText != nullptr ? _winsPercentText->GetText() : kNoText;
}

void ProfilePopup::SetPlayedGamesCount(int count) {
    SetNumber(_playedGamesCountText, count);
}

void ProfilePopup::SetLooseCount(int count) {
    SetNumber(_looseCountText, count);
}

void ProfilePopup::SetDrawsCount(int count) {
    SetNumber(_drawsCountText, count);
}

} // namespace cardroom::lobby
