// Every text a player can see comes from the localization tables: the start-up screens walked through in
// Russian, and every view template shown on its own, hold no text that is not a value of the Russian table.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/ClientComponents.h"
#include "app/LanguageMemory.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Resources.h"
#include "engine/scenegraph/Node.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "lobby/LocalizationController.h"
#include "platform/KeyValueStore.h"
#include "unit/shell/ShellFixture.h"
#include "unit/shell/VisibleTexts.h"

namespace cardroom::app {
namespace {

using tests::FixedTexts;
using tests::ShippedTable;
using tests::VisibleTexts;

// Puts each text in quotes on a line of its own for a failure message; an empty list gives an
// empty string. The checks stream it after the macro, so it is evaluated only when a check fails.
std::string Listed(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) {
        out += "\n  \"" + text + "\"";
    }
    return out;
}

class RussianStart : public ::testing::Test, protected tests::ShellHost {
protected:
    // The ShellHost base has already built the application when this body runs, but Start comes
    // later, in SetUp, so the stored choice is on disk before the client starts.
    RussianStart() {
        // A player who chose Russian on an earlier run.
        engine::KeyValueStore(engine::DataDirectory::Path() / engine::KeyValueStore::kFileName)
            .SetString(LanguageMemory::KEY, "Russian");
    }
    void SetUp() override {
        // The controller's language and table are static, so they are cleared on both sides of a
        // test to keep them from leaking into the next one.
        lobby::LocalizationController::ResetForTesting();
        ASSERT_TRUE(application->Start());
    }
    void TearDown() override {
        // The store is a file that outlives the test, so the key is removed again; otherwise a
        // later test on the same data directory would start in Russian.
        engine::KeyValueStore(engine::DataDirectory::Path() / engine::KeyValueStore::kFileName)
            .Remove(LanguageMemory::KEY);
        lobby::LocalizationController::ResetForTesting();
    }

    // Searches each root depth first with its own stack and returns the first node of that name
    // that is active together with its parents. A hidden node of the same name is passed over and
    // the search goes on; null means that none is shown.
    engine::Node* Shown(const std::string& name) {
        for (const auto& root : world.Roots()) {
            std::vector<engine::Node*> stack{root.get()};
            while (!stack.empty()) {
                engine::Node* node = stack.back();
                stack.pop_back();
                if (node->Name() == name && node->ActiveInHierarchy()) {
                    return node;
                }
                for (const auto& child : node->Children()) {
                    stack.push_back(child.get());
                }
            }
        }
        return nullptr;
    }
    // The ten seconds are time on the host's virtual clock. The result is false when the node has
    // not appeared by then.
    bool RunUntilShown(const std::string& name) {
        return loop.RunUntil([&] { return Shown(name) != nullptr; }, engine::Seconds(10));
    }

    const std::map<std::string, std::string> russian = ShippedTable(tests::RepositoryAssets(), "Russian");
};

TEST_F(RussianStart, EveryScreenOfTheFirstStartShowsOnlyTextsOfTheRussianTable) {
    loop.RunFor(engine::Seconds(0.5));
    ASSERT_EQ(lobby::LocalizationController::Language(), session::LocalizationLanguage::Russian)
        << "the language of the last run";
    EXPECT_EQ(FixedTexts(world, russian), std::vector<std::string>{})
        << "preloading:" << Listed(FixedTexts(world, russian));
    // An empty screen would also have no fixed texts, so this makes sure that the check above had
    // something to look at.
    EXPECT_FALSE(VisibleTexts(world).empty()) << "the tagline";

    // Together with the first half second this is 3.55 s after the start, just past the three
    // seconds that the preloading scene stays up.
    loop.RunFor(engine::Seconds(3.05)); // the loading scene, its assets on their way
    EXPECT_EQ(FixedTexts(world, russian), std::vector<std::string>{})
        << "loading:" << Listed(FixedTexts(world, russian));

    ASSERT_TRUE(RunUntilShown("LanguageSelectionScreen"));
    loop.RunFor(engine::Seconds(1));
    EXPECT_EQ(FixedTexts(world, russian), std::vector<std::string>{})
        << "language:" << Listed(FixedTexts(world, russian));

    // Shown may be dereferenced here because the wait above succeeded. Tapping Russian keeps the
    // language, so the same table applies to the login screen.
    ASSERT_TRUE(backend.InjectTapOn(*Shown("LanguageSelectionScreen")->Find("Russian")));
    ASSERT_TRUE(RunUntilShown("LoginScreen(Android)"));
    loop.RunFor(engine::Seconds(1));
    EXPECT_EQ(FixedTexts(world, russian), std::vector<std::string>{})
        << "login:" << Listed(FixedTexts(world, russian));

    // Offline: the sign-in cannot reach a server, and the loading view counts down to its next try.
    ASSERT_TRUE(backend.InjectTapOn(*Shown("LoginScreen(Android)")->Find("Editor")));
    loop.RunFor(engine::Seconds(2.5));
    EXPECT_EQ(FixedTexts(world, russian), std::vector<std::string>{})
        << "retry:" << Listed(FixedTexts(world, russian));
}

TEST_F(RussianStart, TheLanguageOfEveryTableShownIsRememberedForTheNextStart) {
    loop.RunFor(engine::Seconds(0.5));
    auto& preferences = application->ApplicationContext().Resolve<platform::IKeyValueStore>();
    // Russian is already stored by the fixture, so the switch to English comes first; only then
    // does reading "Russian" back prove a new write.
    lobby::LocalizationController::SetLocalizationLanguage(session::LocalizationLanguage::English);
    loop.RunFor(engine::Seconds(0.2));
    EXPECT_EQ(preferences.GetString(LanguageMemory::KEY), "English");
    lobby::LocalizationController::SetLocalizationLanguage(session::LocalizationLanguage::Russian);
    loop.RunFor(engine::Seconds(0.2));
    EXPECT_EQ(preferences.GetString(LanguageMemory::KEY), "Russian");
    // A second store opened on the same file reads what is on disk, not what the application's own
    // store holds in memory.
    EXPECT_EQ(engine::KeyValueStore(engine::DataDirectory::Path() / engine::KeyValueStore::kFileName)
                  .GetString(LanguageMemory::KEY),
              "Russian")
        << "on the disk for the next run";
}

// Tests the checker itself: FixedTexts must report a literal planted in a live view, or the empty
// lists expected by the other tests would prove nothing.
TEST_F(RussianStart, ATextWrittenIntoAViewIsFound) {
    loop.RunFor(engine::Seconds(0.5));
    engine::Node* preloading = Shown("PreloadingScene");
    ASSERT_NE(preloading, nullptr);
    engine::Node& planted = world.CreateNode("Planted", preloading);
    planted.AddComponent<engine::Text>().SetText("Loading Assets..");
    // A bare number is no text to translate, so the check below expects it to be left out of the
    // report.
    world.CreateNode("Count", preloading).AddComponent<engine::Text>().SetText("3");

    EXPECT_EQ(FixedTexts(world, russian), std::vector<std::string>{"Loading Assets.."});

    // The same node with a value from the table is no longer reported, so it was the text that
    // counted and not the node. A key missing from the table would throw here.
    planted.GetComponent<engine::Text>()->SetText(russian.at("loading.assets"));
    EXPECT_EQ(FixedTexts(world, russian), std::vector<std::string>{});
}

// Each view template on its own, in Russian, over every picture of the catalogue: what it shows before any
// controller has filled it in.
TEST(RussianViews, EveryViewTemplateShowsOnlyTextsOfTheRussianTable) {
    tests::HeadlessHost host;
    engine::ComponentRegistry components = ClientComponents(host.loop);
    engine::AssetCatalogue catalogue{
        engine::AssetDecoders{&host.backend.Textures(), nullptr, &components, &host.world}};
    ASSERT_TRUE(catalogue.LoadCatalogueFile(tests::RepositoryAssets() / "catalogue.json"));
    engine::Resources resources{catalogue};
    const auto russian = ShippedTable(tests::RepositoryAssets(), "Russian");
    lobby::LocalizationController::ResetForTesting();
    // No application runs in this test, so the table is set by hand before the first view is made.
    lobby::LocalizationController::SetTable(session::LocalizationLanguage::Russian, russian);
    std::vector<std::string> templates;
    for (const engine::AssetEntry& entry : catalogue.Entries()) {
        // Pictures are loaded in this pass while templates are only collected, so the order of the
        // catalogue does not matter: a template listed before its atlas still finds it when it is
        // made below.
        if (entry.type == engine::AssetType::Sprite || entry.type == engine::AssetType::SpriteAtlas) {
            resources.Load(entry.key);
        } else if (entry.type == engine::AssetType::Template &&
                   entry.file.string().find("views/") != std::string::npos) {
            templates.push_back(entry.key);
        }
    }
    // With no template found, the loop below would pass without checking a single view.
    ASSERT_FALSE(templates.empty());
    for (const std::string& key : templates) {
        engine::Node* view = resources.Instantiate(key);
        ASSERT_NE(view, nullptr) << key;
        // The view gets one frame to run before its texts are read.
        host.loop.RunFrames(1);
        EXPECT_EQ(FixedTexts(host.world, russian), std::vector<std::string>{})
            << key << ":" << Listed(FixedTexts(host.world, russian));
        // FixedTexts reads the whole world, so the view is destroyed and a frame run before the
        // next one is made; a text found then belongs to the key in the message.
        view->Destroy();
        host.loop.RunFrames(1);
    }
    lobby::LocalizationController::ResetForTesting();
}

} // namespace
} // namespace cardroom::app
