/*
 * Keeps the shown localization language in the preferences as a name under one key. A subscription
 * to the static change event writes it, and Remembered turns the stored text back into a language.
 */
#include "app/LanguageMemory.h"

#include "lobby/LocalizationController.h"
#include "platform/KeyValueStore.h"

namespace cardroom::app {

LanguageMemory::LanguageMemory(platform::IKeyValueStore& preferences) : _preferences(preferences) {
}

void LanguageMemory::Initialize() {
    // The callback captures this, so the subscription must not outlive the object.
    _tables = lobby::LocalizationController::OnLocalizationChanged().Subscribe(
        [this](session::LocalizationLanguage language) {
            // An absent or unknown value reads as nullopt, which differs from any language and so
            // gets overwritten.
            if (Remembered() != language) {
                _preferences.SetString(KEY, session::LocalizationLanguageName(language));
            }
        });
}

void LanguageMemory::Dispose() {
    _tables = engine::Subscription();
}

std::optional<session::LocalizationLanguage> LanguageMemory::Remembered() const {
    const auto stored = _preferences.GetString(KEY);
    // A language missing from this list reads back as none, even if its name was stored.
    for (auto language : {session::LocalizationLanguage::English, session::LocalizationLanguage::Russian}) {
        if (stored == session::LocalizationLanguageName(language)) {
            return language;
        }
    }
    return std::nullopt;
}

} // namespace cardroom::app
