/*
 * Binds the settings pop-up's parts and forwards the close and coins clicks as view events. The
 * two buttons are optional, but the switches and the language switcher are required references,
 * since the header's accessors dereference them directly. Those accessors may therefore be used
 * only after the binding step has run.
 */
#include "lobby/settings/SettingsPopup.h"

#include "engine/canvas/Button.h"
#include "engine/scenegraph/Node.h"
#include "log/Lumbermill.h"

namespace cardroom::lobby {

void SettingsPopup::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        _closeButton = later.OptionalRefComponent<engine::Button>("closeButton");
        _getCoinsButton = later.OptionalRefComponent<engine::Button>("getCoinsButton");
        _soundEffects = &later.RefComponent<SettingsToggle>("soundEffects");
        _music = &later.RefComponent<SettingsToggle>("music");
        _vibration = &later.RefComponent<SettingsToggle>("vibration");
        _messages = &later.RefComponent<SettingsToggle>("messages");
        _deckFaces = &later.RefComponent<SettingsToggle>("deckFaces");
        _languageSetting = &later.RefComponent<LanguageSetting>("languageSetting");
    });
}

void SettingsPopup::AddListeners() {
    if (_closeButton != nullptr) {
        _closeButton->OnClick.AddListener([this] { OnCloseButtonClick.Invoke(); });
    }
    // The coins button's visibility follows the logger's enabled state, read once here; a later
    // change of that state does not show or hide it.
    if (_getCoinsButton != nullptr) {
        // Test gold exists only in development builds.
        _getCoinsButton->GetNode().SetActive(log::Lumbermill::Enabled());
        _getCoinsButton->OnClick.AddListener([this] { OnGetCoinsButtonClick.Invoke(); });
    }
}

} // namespace cardroom::lobby
