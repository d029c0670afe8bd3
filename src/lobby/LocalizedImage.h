#pragma once

#include <memory>
#include <string>

#include "engine/canvas/Image.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/Lifetime.h"

namespace cardroom::lobby {

// An image element that shows the localized picture of its key (a picture of the atlas "LocalizationAtlas").
// Visible elements ask for the picture of each new table; hidden ones when they are drawn again.
//
// Template: {"type": "LocalizedImage", "values": {"localizationKey": "logo.title", ...the values of Image}}.
class LocalizedImage : public engine::Image {
public:
    LocalizedImage();
    ~LocalizedImage() override;

    const std::string& LocalizationKey() const { return _localizationKey; }
    void SetLocalizationKey(std::string key);
    // Asks for the picture of the current table (a missing key is logged).
    void RequestSprite();

    void Draw(engine::CanvasDrawContext& context) const override;

private:
    std::string _localizationKey;
    int _requestedVersion = -1;
    engine::Subscription _changed;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::lobby
