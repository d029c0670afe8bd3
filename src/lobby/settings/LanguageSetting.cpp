/*
 * Turns the two arrows into one signed step event and displays the language's name. It holds no
 * choice of its own: the listener works out the next language and passes the new name back.
 */
#include "lobby/settings/LanguageSetting.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"

namespace cardroom::lobby {

namespace {
// LanguageText returns a reference, so its fallback must outlive the call; a local string would
// leave the caller with a dangling reference.
const std::string kNoText;
}

void LanguageSetting::Configure(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _leftButton = later.OptionalRefComponent<engine::Button>("leftButton");
        _rightButton = later.OptionalRefComponent<engine::Button>("rightButton");
        _languageText = later.OptionalRefComponent<engine::Text>("languageText");
    });
}

void LanguageSetting::OnCreated() {
    if (_leftButton != nullptr) {
        // The settings controller adds this step directly to the language's numeric value, so it
        // must stay a single step down or up.
        _leftButton->OnClick.AddListener([this] { OnValueChanged.Invoke(-1); });
    }
    if (_rightButton != nullptr) {
        _rightButton->OnClick.AddListener([this] { OnValueChanged.Invoke(1); });
    }
}

void LanguageSetting::SetLanguageText(const std::string& language) {
    if (_languageText != nullptr) {
        _languageText->SetText(language);
    }
}

const std::string& LanguageSetting::LanguageText() const {
    return _languageText != nullptr ? _languageText->GetText() : kNoText;
}

} // namespace cardroom::lobby
