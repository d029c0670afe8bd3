/*
 * Keeps one process-wide table of localized strings and answers text and picture requests from it.
 * Choosing a language starts an asynchronous load; its callback parses the JSON and hands the
 * result to SetTable, which swaps the table, raises the version and then notifies subscribers.
 * Pictures take a second step: the table gives a name, which is then looked up in a loaded atlas.
 * Both kinds of load hold a watch on the shared lifetime, so a reset silences their callbacks. The
 * catalogue has to be set before either load can start.
 */
#include "lobby/LocalizationController.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetTypes.h"
#include "engine/reactive/Subject.h"
#include "engine/runtime/Lifetime.h"
#include "lobby/LocalizationConfig.h"
#include "log/Lumbermill.h"
#include "platform/AssetCatalogue.h"

namespace cardroom::lobby {

namespace {

// An absent table means none has been put in place; an empty one still counts as a table for
// HasTable, though every lookup in it fails.
struct State {
    platform::IAssetCatalogue* catalogue = nullptr;
    session::LocalizationLanguage language = session::LocalizationLanguage::English;
    std::optional<std::map<std::string, std::string>> table;
    int version = 0;
    engine::Subject<session::LocalizationLanguage> changed;
    // Renewed at reset, so that loads still on their way do nothing.
    std::optional<engine::Lifetime> lifetime{std::in_place};
};

// Built on first use, so it is ready even when called during another file's static initialization.
State& TheState() {
    static State state;
    return state;
}

// All or nothing: a single value that is not a string rejects the whole table, so a half-read one
// is never returned. The error is written just on failure.
std::optional<std::map<std::string, std::string>> ParseTable(const std::string& text, std::string& error) {
    // The last argument turns parse exceptions off; malformed text comes back as a discarded value
    // instead.
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string> table;
    for (const auto& [key, entry] : value.items()) {
        if (!entry.is_string()) {
            error = "the value of \"" + key + "\" is not a string";
            return std::nullopt;
        }
        table.emplace(key, entry.get<std::string>());
    }
    return table;
}

// The reference points into the current table and lasts only until that table is replaced or
// reset, so callers must copy or use it at once.
const std::string& Lookup(const std::string& key) {
    State& state = TheState();
    if (state.table) {
        if (auto found = state.table->find(key); found != state.table->end()) {
            return found->second;
        }
    }
    throw LocalizationError(FormatText("No Localization by key {0} for {1} language.", key,
                                       session::LocalizationLanguageName(state.language)));
}

} // namespace

void LocalizationController::SetCatalogue(platform::IAssetCatalogue* catalogue) {
    TheState().catalogue = catalogue;
}

std::string LocalizationController::TableAddress(session::LocalizationLanguage language) {
    return FormatText(TEXT_LOCALIZATION_PATH, session::LocalizationLanguageName(language));
}

void LocalizationController::SetLocalizationLanguage(session::LocalizationLanguage language) {
    State& state = TheState();
    // Changes at once, ahead of the table: until the load completes, Language() gives the new
    // language while lookups still read the old entries.
    state.language = language;
    if (state.catalogue == nullptr) {
        log::Lumbermill::LogError("Localization: no asset catalogue to load the table from.");
        return;
    }
    const std::string address = TableAddress(language);
    engine::LifetimeWatch alive = state.lifetime->Watch();
    platform::IAssetCatalogue* catalogue = state.catalogue;
    catalogue->LoadAssetAsync(address, [alive, address, language,
                                        catalogue](const engine::AssetHandle& handle) {
        if (!alive.Alive()) {
            return;
        }
        if (!handle) {
            log::Lumbermill::LogError("Localization table " + address + " failed to load: " + handle.Error());
            return;
        }
        const std::string* text = handle->GetText();
        // Stands for the case where GetText gives null; ParseTable overwrites it when there is
        // text but it can't be used.
        std::string error = "not a text asset";
        auto table = text != nullptr ? ParseTable(*text, error) : std::nullopt;
        // The text is parsed into the table; the asset itself is not needed any more.
        catalogue->Release(handle);
        if (!table) {
            log::Lumbermill::LogError("Localization table " + address + " is unusable: " + error);
            return;
        }
        SetTable(language, std::move(*table));
    });
}

// Leaves the current language as it is. The table and version are updated before the announcement,
// so a subscriber that looks up texts from its callback already gets the new ones.
void LocalizationController::SetTable(session::LocalizationLanguage language,
                                      std::map<std::string, std::string> table) {
    State& state = TheState();
    state.table = std::move(table);
    ++state.version;
    state.changed.OnNext(language);
}

std::string LocalizationController::GetLocalizedTextByKey(const std::string& key) {
    return Lookup(key);
}

// The key is looked up before the load starts, so a missing key throws to the caller, and a table
// swapped in later doesn't change which picture is delivered.
void LocalizationController::GetLocalizedSpriteByKey(
    const std::string& key, std::function<void(const engine::Sprite&)> onSpriteLoaded) {
    const std::string address = FormatText(LocalizationConfig::LOCALIZED_SPRITE_ADDRESS,
                                           LocalizationConfig::SPRITE_ATLAS_ADDRESS, Lookup(key));
    State& state = TheState();
    // For a table value "Title" the address is "LocalizationAtlas[Title]", split into the asset
    // "LocalizationAtlas" to load and the picture "Title" to find in it.
    auto parts = SplitSpriteAddress(address);
    if (state.catalogue == nullptr || !parts) {
        log::Lumbermill::LogError("Localized picture " + address + " cannot be loaded.");
        return;
    }
    engine::LifetimeWatch alive = state.lifetime->Watch();
    platform::IAssetCatalogue* catalogue = state.catalogue;
    catalogue->LoadAssetAsync(
        parts->first, [alive, address, name = parts->second, catalogue,
                       onSpriteLoaded = std::move(onSpriteLoaded)](const engine::AssetHandle& handle) {
            if (!alive.Alive()) {
                return;
            }
            // Stays null for a failed load, an asset that is no atlas and an unknown name alike,
            // so one branch below handles all three.
            const engine::Sprite* sprite = nullptr;
            if (handle && handle->GetAtlas() != nullptr) {
                sprite = handle->GetAtlas()->Find(name);
            }
            if (sprite == nullptr) {
                log::Lumbermill::LogError("Localized picture " + address + " failed to load: " +
                                          (handle ? "no such picture in the atlas" : handle.Error()));
                if (handle) {
                    catalogue->Release(handle);
                }
                return;
            }
            // The sprite shares the atlas texture, so it outlives the catalogue's reference.
            const engine::Sprite copy = *sprite;
            // Given back before the callback runs, so a callback that throws can't keep the atlas
            // reference held.
            catalogue->Release(handle);
            if (onSpriteLoaded) {
                onSpriteLoaded(copy);
            }
        });
}

session::LocalizationLanguage LocalizationController::Language() {
    return TheState().language;
}

bool LocalizationController::HasTable() {
    return TheState().table.has_value();
}

std::string LocalizationController::GetLocalizedTextOrKey(const std::string& key) {
    try {
        return GetLocalizedTextByKey(key);
    } catch (const LocalizationError&) {
        return key;
    }
}

engine::Observable<session::LocalizationLanguage> LocalizationController::OnLocalizationChanged() {
    return TheState().changed.AsObservable();
}

int LocalizationController::TableVersion() {
    return TheState().version;
}

// Replacing the lifetime ends the watches taken earlier. Subscribers stay attached to the subject
// and are not told of the reset.
void LocalizationController::ResetForTesting() {
    State& state = TheState();
    state.lifetime.emplace();
    state.catalogue = nullptr;
    state.language = session::LocalizationLanguage::English;
    state.table.reset();
    state.version = 0;
}

} // namespace cardroom::lobby
