/*
 * Checks how shell::AssetManager loads, reports, keeps and gives back assets, using a real
 * AssetCatalogue over small files in a temporary folder. A request only takes effect as the
 * dispatcher given to the catalogue is drained, so the tests make their requests, call Settle and
 * then look at the results. Manager and test share that one catalogue, so its decode, reference
 * and instance counts show what the manager asked for and what it gave back.
 */
#include "shell/AssetManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ClientComponents.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/log/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scenegraph/World.h"
#include "unit/engine/assets/AssetFixture.h"

namespace cardroom::app {
namespace {

// A catalogue of three text assets under the label "Scene", one configuration and a template, on a private
// dispatcher that the test drains.
class AssetManagerTest : public ::testing::Test {
protected:
    AssetManagerTest() {
        // Each file holds its own name as text, so a reported text tells which asset arrived.
        for (const char* name : {"a", "b", "c"}) {
            std::ofstream(root / (std::string(name) + ".txt")) << name;
        }
        std::ofstream(root / "t.json") << R"({"name": "T"})";
        // "Missing" names a file that is not written, so its entry can be located but its load
        // fails. It and "T" carry no label, which keeps them out of Locations("Scene").
        catalogue.LoadCatalogueText(R"({"assets": {
            "A": {"file": "a.txt", "type": "text", "labels": ["Scene"]},
            "B": {"file": "b.txt", "type": "text", "labels": ["Scene"]},
            "C": {"file": "c.txt", "type": "text", "labels": ["Scene"]},
            "Missing": {"file": "missing.txt", "type": "text"},
            "T": {"file": "t.json", "type": "template"}}})",
                                    root);
    }

    void Settle() {
        // One pass may queue work for the next, so this drains until a pass returns 0. The cap of
        // 50 passes ends the loop even if work keeps queuing more work.
        for (int i = 0; i < 50 && dispatcher.Drain() > 0; ++i) {
        }
    }
    // Dereferences the result of Locate unchecked, so the key must have a catalogue entry; its
    // file need not exist.
    engine::AssetLocation At(const std::string& key) { return *catalogue.Locate(key); }

    // Members are built in this order and destroyed in reverse: the catalogue takes references to
    // the dispatcher, components and world above it, and the manager goes before the catalogue it
    // uses.
    TempFolder folder{"cardroom-assets-"};
    std::filesystem::path root = folder.Path();
    engine::MainThreadDispatcher dispatcher;
    engine::World world;
    engine::HeadlessBackend backend{world};
    engine::FrameLoop loop{backend, dispatcher, backend.Clock()};
    engine::ComponentRegistry components = ClientComponents(loop);
    engine::AssetCatalogue catalogue{engine::AssetDecoders{nullptr, nullptr, &components, &world},
                                     dispatcher};
    shell::AssetManager assets{catalogue};
};

TEST_F(AssetManagerTest, AQueueWhosePartIsLoadedAsksOnlyForTheRestAndReportsEveryLocationInOrder) {
    // B is the middle one of the three, so the second queue meets a loaded asset between two that
    // still have to be read.
    assets.LoadAssetsAsync({At("B")}, {}, {});
    Settle();

    std::vector<std::string> reported;
    bool done = false;
    assets.LoadAssetsAsync(
        catalogue.Locations("Scene"),
        [&](const engine::Asset& asset) { reported.push_back(*asset.GetText()); }, [&] { done = true; });
    Settle();

    EXPECT_TRUE(done);
    EXPECT_EQ(reported, (std::vector<std::string>{"a", "b", "c"}));
    for (const char* key : {"A", "B", "C"}) {
        // B was asked for twice, so a count of 1 shows that the second queue took the asset
        // already decoded.
        EXPECT_EQ(catalogue.DecodeCount(key), 1) << key;
    }
}

TEST_F(AssetManagerTest, AFailedLoadEndsTheQueueWithoutItsCompletion) {
    std::vector<std::string> reported;
    bool done = false;
    // The failing location stands in the middle: A before it is still reported, while C after it
    // is neither reported nor left loaded.
    assets.LoadAssetsAsync(
        {At("A"), At("Missing"), At("C")},
        [&](const engine::Asset& asset) { reported.push_back(asset.Key()); }, [&] { done = true; });
    Settle();

    EXPECT_FALSE(done);
    EXPECT_EQ(reported, std::vector<std::string>{"A"});
    EXPECT_FALSE(assets.IsLoaded("C"));
}

TEST_F(AssetManagerTest, UnloadKeepsExactlyTheCurrentLocations) {
    assets.LoadAssetsAsync(catalogue.Locations("Scene"), {}, {});
    Settle();
    bool unloaded = false;
    // The list names what to keep, not what to drop. A and C go because they are absent from it,
    // and T, which was not loaded, is not loaded by being listed.
    assets.Unload({At("B"), At("T")}, [&] { unloaded = true; });
    Settle();

    EXPECT_TRUE(unloaded);
    EXPECT_EQ(assets.LoadedKeys(), std::vector<std::string>{"B"});
    EXPECT_EQ(catalogue.ReferenceCount("A"), 0);
    EXPECT_EQ(catalogue.ReferenceCount("B"), 1);
    EXPECT_EQ(*assets.GetLoadedObjectByKey<std::string>("B"), "b");
}

TEST_F(AssetManagerTest, AKeyThatWasNeverLoadedFailsWithItsName) {
    try {
        assets.GetLoadedObjectByKey("A");
        // FAIL records the failure and returns from the test, so the handler below sees only what
        // the manager throws.
        FAIL() << "expected a failure";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Object with key A is not loaded.");
    }
}

TEST_F(AssetManagerTest, InstantiatingTwiceRecordsTwoObjectsThatASceneChangeReleases) {
    assets.ReleaseInstantiatedAssets(); // nothing recorded: nothing happens
    std::vector<engine::Node*> made;
    assets.InstantiateAsset("T", [&](engine::Node& node) { made.push_back(&node); });
    assets.InstantiateAsset("T", [&](engine::Node& node) { made.push_back(&node); });
    Settle();

    ASSERT_EQ(made.size(), 2u);
    // Two requests for one key must give two separate nodes, not one shared node.
    EXPECT_NE(made[0], made[1]);
    EXPECT_EQ(assets.InstantiatedAssets().size(), 2u);

    assets.ReleaseInstantiatedAssets();
    EXPECT_TRUE(assets.InstantiatedAssets().empty());
    EXPECT_EQ(catalogue.InstanceCount(), 0u);
}

TEST_F(AssetManagerTest, ATemplateNamingAPictureThatIsNotLoadedWithItsSceneIsAnErrorNamingBoth) {
    assets_test::HeaderTextureLoader textures;
    // The fixture's catalogue has no texture loader, so the decoders are replaced before pictures
    // are put in the catalogue.
    catalogue.SetDecoders({&textures, nullptr, &components, &world});
    std::ofstream(root / "p.png", std::ios::binary) << assets_test::PngHeader(8, 8);
    std::ofstream(root / "pics.json")
        << R"({"texture": "p.png", "sprites": {"Yes": {"rect": [0, 0, 8, 8]}}})";
    // Three picture names, three cases: Pics/Yes is a region of the loaded atlas, Pics/Nope is
    // missing from that atlas, and Later exists but only under the label "Other", so loading
    // "Scene" does not bring it in.
    std::ofstream(root / "v.json") << R"({"name": "V", "components": [
        {"type": "SpriteRenderer", "values": {"sprite": "Pics/Yes"}}],
        "children": [{"name": "C", "components": [{"type": "SpriteRenderer", "values": {"sprite": "Pics/Nope"}}]},
                     {"name": "D", "components": [{"type": "SpriteRenderer", "values": {"sprite": "Later"}}]}]})";
    ASSERT_TRUE(catalogue.LoadCatalogueText(R"({"assets": {
        "Pics": {"file": "pics.json", "type": "atlas", "labels": ["Scene"]},
        "V": {"file": "v.json", "type": "template", "labels": ["Scene"]},
        "Later": {"file": "p.png", "type": "sprite", "labels": ["Other"]}}})",
                                            root));
    // The capture has to exist before the load, because the messages are written while the queue
    // runs.
    engine::LogCapture log;
    bool done = false;
    assets.LoadAssetsAsync(catalogue.Locations("Scene"), {}, [&] { done = true; });
    Settle();

    ASSERT_TRUE(done) << "a missing picture does not stop the scene";
    EXPECT_TRUE(log.Contains("View template V names the picture Pics/Nope"));
    EXPECT_TRUE(log.Contains("View template V names the picture Later"));
    EXPECT_FALSE(log.Contains("Pics/Yes"));
}

} // namespace
} // namespace cardroom::app
