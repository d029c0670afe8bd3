#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/reactive/Observable.h"
#include "engine/render/Sprite.h"
#include "session/LocalizationLanguage.h"

namespace cardroom::platform {
class IAssetCatalogue;
}

namespace cardroom::lobby {

// A text or picture key the current table lacks (or no table has loaded yet).
class LocalizationError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// The process-wide localization: the current language and its table of key -> text (or picture name). Setting
// a language loads its table from the asset catalogue ("Localization(English)", "Localization(Russian)");
// until the load completes the old table stays in use, and the table that finishes loading last wins. Each
// loaded table is announced on OnLocalizationChanged. Main thread only.
class LocalizationController {
public:
    static constexpr const char* TEXT_LOCALIZATION_PATH = "Localization({0})";

    // The catalogue tables and pictures come from (the program's, set once at start-up).
    static void SetCatalogue(platform::IAssetCatalogue* catalogue);

    static void Initialize(session::LocalizationLanguage language) { SetLocalizationLanguage(language); }
    static void SetLocalizationLanguage(session::LocalizationLanguage language);

    // Throws LocalizationError "No Localization by key <key> for <language> language.".
    static std::string GetLocalizedTextByKey(const std::string& key);
    // The same, for texts the program sets itself: a key the table lacks (or no table yet) gives the key,
    // which the localization check of the views then reports, instead of a fixed English text.
    static std::string GetLocalizedTextOrKey(const std::string& key);
    // Delivers the localized picture of `key` once it has loaded. Throws LocalizationError for a missing key;
    // a picture that cannot be loaded is logged and calls nothing.
    static void GetLocalizedSpriteByKey(const std::string& key,
                                        std::function<void(const engine::Sprite&)> onSpriteLoaded);

    static session::LocalizationLanguage Language();
    static bool HasTable();
    // Raised after each table has loaded, with the language it belongs to.
    static engine::Observable<session::LocalizationLanguage> OnLocalizationChanged();
    // Counts the tables loaded so far: elements compare it to know whether they are up to date.
    static int TableVersion();

    // The address of a language's table.
    static std::string TableAddress(session::LocalizationLanguage language);
    // Puts a table in place at once (tests, and tools that have the table in hand) and announces it.
    static void SetTable(session::LocalizationLanguage language, std::map<std::string, std::string> table);
    static void ResetForTesting();
};

} // namespace cardroom::lobby
