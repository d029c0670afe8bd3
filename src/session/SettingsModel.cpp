/*
 * Copies the settings of the authentication answer into the model's reactive properties and prints
 * the five current values as one line of text.
 */
#include "session/SettingsModel.h"

#include "net/bodies/TextForm.h"
#include "net/responses/SettingsResponseBody.h"

namespace cardroom::session {

void SettingsModel::Initialize(const net::SettingsResponseBody& settings) {
    _soundEffects.SetValue(settings.sound);
    _music.SetValue(settings.music);
    _vibration.SetValue(settings.vibration);
    _messages.SetValue(settings.messages);
    // The match is exact: "en" gives English, while "ru", "EN", an empty string or an unknown code
    // gives Russian.
    _language.SetValue(settings.language == "en" ? session::LocalizationLanguage::English
                                                 : session::LocalizationLanguage::Russian);
}

std::string SettingsModel::ToString() const {
    using net::TextForm::Bool;
    return "Settings: Sounds: " + Bool(_soundEffects.Value()) + ", Music: " + Bool(_music.Value()) +
           ", Vibration: " + Bool(_vibration.Value()) + ", Messages: " + Bool(_messages.Value()) +
           ", Language: " + session::LocalizationLanguageName(_language.Value());
}

} // namespace cardroom::session
