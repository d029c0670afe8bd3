/*
 * Tests how localization tables are loaded, swapped and shown by text elements, using small tables
 * written to a temporary folder. Setting a language only starts a load; the table takes effect,
 * and is announced, once the dispatcher has been drained. The tests use that gap to look at the
 * state before, between and after loads. The controller is static, so the fixture resets it on
 * both sides of each test.
 */
#include "lobby/LocalizationController.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetCatalogue.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scenegraph/World.h"
#include "lobby/LocalizedText.h"

namespace cardroom::lobby {
namespace {

// Two tables in a private catalogue, loaded on a dispatcher the test drains.
class Localization : public ::testing::Test {
protected:
    // Resets first, so that nothing from an earlier test remains, and subscribes last, after the
    // catalogue is in place. Each announcement is recorded in order.
    Localization() {
        LocalizationController::ResetForTesting();
        WriteTable("English", R"({"lobby.play": "Play", "hud.level": "Level {0}"})");
        WriteTable("Russian", R"({"lobby.play": "Играть", "hud.level": "Уровень {0}"})");
        catalogue.LoadCatalogueText(R"json({"assets": {
            "Localization(English)": {"file": "English.json", "type": "text"},
            "Localization(Russian)": {"file": "Russian.json", "type": "text"}}})json",
                                    root);
        LocalizationController::SetCatalogue(&catalogue);
        announcements = LocalizationController::OnLocalizationChanged().Subscribe(
            [this](session::LocalizationLanguage language) { announced.push_back(language); });
    }
    // Runs before the members are destroyed, so the static controller is reset while the catalogue
    // it was given still exists.
    ~Localization() override { LocalizationController::ResetForTesting(); }

    // Replaces any earlier table of that language. The temporary stream closes at the end of the
    // statement, so the text is in the file before a load can read it.
    void WriteTable(const std::string& language, const std::string& json) {
        std::ofstream(root / (language + ".json")) << json;
    }
    // Drains until a pass finds nothing to do; the limit of 20 passes keeps work that keeps
    // requeuing itself from hanging the test.
    void Settle() {
        for (int i = 0; i < 20 && dispatcher.Drain() > 0; ++i) {
        }
    }
    void Load(session::LocalizationLanguage language) {
        LocalizationController::SetLocalizationLanguage(language);
        Settle();
    }
    // Makes a text element on its own node, named after the key. The authored text is what fills
    // {0} when the table's text is a format; the element is not localized until Localize() is
    // called or a table arrives.
    LocalizedText& Element(const std::string& key, const std::string& authored, bool visible = true) {
        engine::Node& node = world.CreateNode(key);
        node.SetActive(visible);
        auto& text = node.AddComponent<LocalizedText>();
        text.SetLocalizationKey(key);
        text.SetAuthoredText(authored);
        return text;
    }

    // The order of the members matters: root needs the folder, and the catalogue needs the
    // dispatcher. The subscription comes last, so it goes first and its callback cannot write to a
    // destroyed list.
    TempFolder folder{"cardroom-localization-"};
    std::filesystem::path root = folder.Path();
    engine::MainThreadDispatcher dispatcher;
    engine::World world;
    engine::AssetCatalogue catalogue{{}, dispatcher};
    std::vector<session::LocalizationLanguage> announced;
    engine::Subscription announcements;
};

TEST_F(Localization, AMissingKeyFailsWithTheKeyAndTheLanguageByName) {
    Load(session::LocalizationLanguage::Russian);
    EXPECT_EQ(LocalizationController::TableAddress(session::LocalizationLanguage::Russian), "Localization(Russian)");
    try {
        LocalizationController::GetLocalizedTextByKey("store.title");
        FAIL() << "expected a failure";
    } catch (const LocalizationError& error) {
        EXPECT_STREQ(error.what(), "No Localization by key store.title for Russian language.");
    }
}

TEST_F(Localization, UntilTheFirstTableHasLoadedNoKeyIsFound) {
    // Set without Settle(), so the load has started but its table has not been delivered yet.
    LocalizationController::SetLocalizationLanguage(session::LocalizationLanguage::English);
    EXPECT_THROW(LocalizationController::GetLocalizedTextByKey("lobby.play"), LocalizationError);
    Settle();
    EXPECT_EQ(LocalizationController::GetLocalizedTextByKey("lobby.play"), "Play");
}

TEST_F(Localization, SettingTheSameLanguageAgainReloadsItsTableAndVisibleElementsFollow) {
    Load(session::LocalizationLanguage::English);
    LocalizedText& play = Element("lobby.play", "");
    play.Localize();
    EXPECT_EQ(play.GetText(), "Play");

    // The file changes on disk under the same language, so "Play now" can only appear if the
    // second load reads the file again.
    WriteTable("English", R"({"lobby.play": "Play now", "hud.level": "Level {0}"})");
    Load(session::LocalizationLanguage::English);

    EXPECT_EQ(announced, (std::vector{session::LocalizationLanguage::English, session::LocalizationLanguage::English}));
    EXPECT_EQ(play.GetText(), "Play now");
}

TEST_F(Localization, AFormatIsFilledWithTheElementsTextAndAPlainTextIgnoresIt) {
    Load(session::LocalizationLanguage::English);
    LocalizedText& level = Element("hud.level", "5");
    LocalizedText& play = Element("lobby.play", "authored");
    level.Localize();
    play.Localize();
    EXPECT_EQ(level.GetText(), "Level 5"); // the authored text is the argument
    EXPECT_EQ(play.GetText(), "Play");

    // For a format, SetText() replaces the argument and not the whole text: "Level {0}" with 7
    // gives "Level 7". A text without a placeholder has nowhere to put it.
    level.SetText("7");
    play.SetText("7");
    EXPECT_EQ(level.GetText(), "Level 7");
    EXPECT_EQ(play.GetText(), "Play");

    // A new table fills the format with the same argument, not with the text already shown.
    Load(session::LocalizationLanguage::Russian);
    // Had the shown text become the argument, this would read "Уровень Level 7".
    EXPECT_EQ(level.GetText(), "Уровень 7");
    EXPECT_EQ(play.GetText(), "Играть");
}

TEST_F(Localization, AHiddenElementKeepsItsTextUntilItIsShownAgain) {
    Load(session::LocalizationLanguage::English);
    LocalizedText& hidden = Element("lobby.play", "", false);
    LocalizedText& laidOut = Element("lobby.play", "", false);
    hidden.Localize();
    laidOut.Localize();
    Load(session::LocalizationLanguage::Russian);
    // The new table has arrived, but a hidden element is only marked as out of date and keeps its
    // old text.
    EXPECT_EQ(hidden.GetText(), "Play");
    EXPECT_FALSE(hidden.IsUpToDate());

    // Shown again, each is up to date before it is drawn: for whoever reads it, and for a layout by its size.
    hidden.GetNode().SetActive(true);
    laidOut.GetNode().SetActive(true);
    EXPECT_EQ(hidden.GetText(), "Играть");
    // A plain text with the expected word gives the size to compare with. The element's own text
    // is not read first, as that alone would bring it up to date and hide whether measuring does
    // so.
    engine::Text russian;
    russian.SetText("Играть");
    EXPECT_EQ(laidOut.PreferredSize(nullptr, 1.0f), russian.PreferredSize(nullptr, 1.0f));
    EXPECT_TRUE(laidOut.IsUpToDate());
}

TEST_F(Localization, AnUnusableTableKeepsTheOldOneAndAnnouncesNothing) {
    Load(session::LocalizationLanguage::English);
    // Valid JSON, but the value is a number where a text is needed, so the table as a whole is
    // turned down.
    WriteTable("Russian", R"({"lobby.play": 5})");
    Load(session::LocalizationLanguage::Russian);
    // The one announcement is the English load; the failed one adds none, and lookups go on
    // answering from the English table.
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(LocalizationController::GetLocalizedTextByKey("lobby.play"), "Play");
}

TEST_F(Localization, TheTableThatFinishesLoadingLastWins) {
    // Both loads are under way before anything is drained. The Russian one, started second,
    // finishes last here, so its table and language are the ones that stay.
    LocalizationController::SetLocalizationLanguage(session::LocalizationLanguage::English);
    LocalizationController::SetLocalizationLanguage(session::LocalizationLanguage::Russian);
    Settle();
    EXPECT_EQ(LocalizationController::GetLocalizedTextByKey("lobby.play"), "Играть");
    EXPECT_EQ(LocalizationController::Language(), session::LocalizationLanguage::Russian);
}

} // namespace
} // namespace cardroom::lobby
