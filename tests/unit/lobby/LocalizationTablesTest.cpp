/*
 * Checks the localization tables and flag pictures that ship in the assets folder, not test
 * copies. The first test parses both JSON tables directly and compares them key by key. The second
 * goes through the real catalogue and LocalizationController, draining the dispatcher by hand so
 * that the loads complete.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalogue.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/scenegraph/World.h"
#include "lobby/LocalizationController.h"

namespace cardroom::lobby {
namespace {

// The source folder comes from a macro set at build time, so the tests find the assets from
// whatever folder they run in.
const std::filesystem::path kAssets = std::filesystem::path(CARDROOM_SOURCE_DIR) / "assets";

// A missing or malformed file makes parse() throw, which fails the test that asked for it.
nlohmann::json ReadTable(const char* language) {
    std::ifstream in(kAssets / "localization" / (std::string(language) + ".json"));
    return nlohmann::json::parse(in);
}

// Collects numbered placeholders with their repeats but without their order: "{0} of {1}" matches
// "{1} of {0}", while "{0} {0}" does not match "{0}".
std::multiset<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{[0-9]+\})");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
         ++it) {
        found.insert(it->str());
    }
    return found;
}

TEST(LocalizationTables, BothLanguagesHaveTheSameKeysWithTheSamePlaceholdersAndNoEmptyText) {
    const auto english = ReadTable("English");
    const auto russian = ReadTable("Russian");
    for (const auto& [key, text] : english.items()) {
        // Must stop the test here, because reading an absent key from a const JSON object below is
        // not allowed.
        ASSERT_TRUE(russian.contains(key)) << key;
        EXPECT_FALSE(text.get<std::string>().empty()) << key;
        EXPECT_FALSE(russian[key].get<std::string>().empty()) << key;
        EXPECT_EQ(Placeholders(text), Placeholders(russian[key])) << key;
    }
    // The loop only looks for English keys in Russian; equal sizes then rule out extra Russian
    // keys.
    EXPECT_EQ(english.size(), russian.size());
}

TEST(LocalizationTables, EachLanguageShowsItsOwnFlagFromTheAtlas) {
    engine::World world;
    engine::HeadlessBackend backend(world);
    engine::MainThreadDispatcher dispatcher;
    engine::AssetCatalogue catalogue({&backend.Textures(), nullptr, nullptr, &world}, dispatcher);
    ASSERT_TRUE(catalogue.LoadCatalogueFile(kAssets / "catalogue.json"));
    LocalizationController::ResetForTesting();
    LocalizationController::SetCatalogue(&catalogue);
    for (auto language : {session::LocalizationLanguage::English, session::LocalizationLanguage::Russian}) {
        LocalizationController::SetLocalizationLanguage(language);
        // Repeated because work run by one drain may queue more for the next.
        for (int i = 0; i < 10; ++i) {
            dispatcher.Drain();
        }
        std::optional<engine::Sprite> flag;
        LocalizationController::GetLocalizedSpriteByKey("language.flag",
                                                        [&](const engine::Sprite& s) { flag = s; });
        for (int i = 0; i < 10; ++i) {
            dispatcher.Drain();
        }
        ASSERT_TRUE(flag.has_value()) << session::LocalizationLanguageName(language);
        EXPECT_EQ(flag->rect.z, 96.0f);
        // Both flags are 96 wide and are told apart by where they start in the atlas: English at
        // 0, Russian at 100.
        EXPECT_EQ(flag->rect.x, language == session::LocalizationLanguage::English ? 0.0f : 100.0f);
    }
    // The controller's state is static, so it must let go of the local catalogue before that is
    // destroyed.
    LocalizationController::ResetForTesting();
}

} // namespace
} // namespace cardroom::lobby
