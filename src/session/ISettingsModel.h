#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "session/LocalizationLanguage.h"

#include <string>

namespace cardroom::net {
struct SettingsResponseBody;
}

namespace cardroom::session {

// The player's five settings as observable values. Each run starts with every switch off and in English
// until the authentication answer fills them; the settings pop-up and the language screen write them.
// Main thread only.
class ISettingsModel {
public:
    virtual ~ISettingsModel() = default;

    virtual engine::ReactiveProperty<bool>& SoundEffects() = 0;
    virtual engine::ReactiveProperty<bool>& Music() = 0;
    virtual engine::ReactiveProperty<bool>& Vibration() = 0;
    // The chat-messages switch.
    virtual engine::ReactiveProperty<bool>& Messages() = 0;
    virtual engine::ReactiveProperty<session::LocalizationLanguage>& Language() = 0;
    // Takes the values of the authentication answer; `language` "en" (exactly) is English, anything else
    // Russian.
    virtual void Initialize(const net::SettingsResponseBody& settings) = 0;
};

// The value the server's "language" setting takes for a language: "en" or "ru".
inline const char* LanguageSettingValue(session::LocalizationLanguage language) {
    return language == session::LocalizationLanguage::English ? "en" : "ru";
}

} // namespace cardroom::session
