#pragma once

namespace cardroom::session {

// The languages the client is shown in.
enum class LocalizationLanguage { English = 0, Russian = 1 };

// "English" or "Russian": the name the table addresses use.
inline const char* LocalizationLanguageName(LocalizationLanguage language) {
    return language == LocalizationLanguage::Russian ? "Russian" : "English";
}

} // namespace cardroom::session
