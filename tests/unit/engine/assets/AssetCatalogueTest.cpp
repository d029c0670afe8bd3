/*
 * Exercises the asset catalogue end to end: reading its JSON text, finding locations by label,
 * loading and decoding files, counting references and making scene nodes from templates.
 * Asynchronous requests only queue work on the fixture's dispatcher, so a test makes its requests,
 * checks that nothing has arrived yet, calls Frame to drain the queue and then looks at the
 * results. LoadNow skips that wait and returns a handle at once. Fixture tests start from the
 * standard assets, which SetUp writes into a temporary folder; the others build their own
 * catalogue.
 */
#include "AssetFixture.h"

#include "engine/scenegraph/SpriteRenderer.h"

#include <gtest/gtest.h>

using namespace assets_test;

namespace {

class AssetCatalogueTest : public testing::Test, public AssetFixture {
protected:
    void SetUp() override { WriteStandardAssets(); }
};

} // namespace

TEST_F(AssetCatalogueTest, TheLocationsOfALabelArriveOnALaterFrameInCatalogueOrder) {
    std::optional<std::vector<std::string>> lobby;
    std::optional<std::vector<std::string>> unknown;
    catalogue.LoadLocationsAsync("Lobby", [&](const auto& locations) { lobby = Keys(locations); });
    catalogue.LoadLocationsAsync("Credits", [&](const auto& locations) { unknown = Keys(locations); });
    EXPECT_FALSE(lobby) << "never inside the call";

    Frame();

    EXPECT_EQ(lobby, (std::vector<std::string>{"CardData", "CardPlayed"}));
    // An unknown label still gets its callback, with an empty list, so a caller waiting for the
    // answer is not left hanging.
    EXPECT_EQ(unknown, std::vector<std::string>{});
    // The synchronous lookup follows the order of the entries in the catalogue text. SceneRoot
    // carries no label and so does not appear.
    EXPECT_EQ(Keys(catalogue.Locations("Gameplay")),
              (std::vector<std::string>{"Card", "Configurations/TableConfiguration", "CardData", "CardPlayed",
                                        "CardBack", "Smileys"}));
}

TEST_F(AssetCatalogueTest, AnAssetLoadedTwiceIsReadOnceAndLeavesMemoryWithItsLastRelease) {
    std::vector<AssetHandle> handles;
    const auto location = *catalogue.Locate("CardData");
    // One request goes by location and the other by key. Both reach the same entry, so they share
    // one decoded asset while each counts as its own reference.
    catalogue.LoadAssetAsync(location, [&](const AssetHandle& h) { handles.push_back(h); });
    catalogue.LoadAssetAsync("CardData", [&](const AssetHandle& h) { handles.push_back(h); });
    EXPECT_TRUE(handles.empty());

    Frame();

    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(*handles[0]->GetText(), R"({"cards": ["AS", "KH"]})");
    EXPECT_EQ(handles[0].Shared(), handles[1].Shared());
    EXPECT_EQ(catalogue.DecodeCount("CardData"), 1);
    EXPECT_EQ(catalogue.ReferenceCount("CardData"), 2);

    catalogue.Release(handles[0]);
    EXPECT_EQ(catalogue.ReferenceCount("CardData"), 1);
    catalogue.Release(handles[1]);
    EXPECT_EQ(catalogue.ReferenceCount("CardData"), 0);
    bool unloaded = false;
    // The count has reached zero, and this pass is what drops the unused copy; like a load, it
    // reports back when the queue is drained.
    catalogue.UnloadUnusedAssetsAsync([&] { unloaded = true; });
    Frame();
    EXPECT_TRUE(unloaded);
    // The returned handle is discarded here, yet the count checked below is still 1: a reference
    // ends through Release, not when a handle goes out of scope.
    catalogue.LoadNow("CardData");
    EXPECT_EQ(catalogue.DecodeCount("CardData"), 2) << "a released asset is read again";
    // This handle belongs to the copy that was unloaded. If its release were matched by key alone,
    // the count of the new copy would fall from 1 to 0 while its user still needs it.
    catalogue.Release(handles[0]);
    EXPECT_EQ(catalogue.ReferenceCount("CardData"), 1) << "a stale handle does not release the new copy";
}

// Loads one asset of each standard kind and reads it through the accessor for that kind. The
// expected values come from WriteStandardAssets, such as the 100 ms sound and the 180 by 250
// sprite.
TEST_F(AssetCatalogueTest, EveryKindOfAssetDecodes) {
    auto config = catalogue.LoadNow("Configurations/TableConfiguration");
    ASSERT_TRUE(config && config->GetJson());
    EXPECT_EQ((*config->GetJson())["columns"], 3);

    auto sound = catalogue.LoadNow("CardPlayed");
    ASSERT_TRUE(sound && sound->GetClip());
    EXPECT_EQ(sound->GetClip()->Length().count(), 100);

    auto sprite = catalogue.LoadNow("CardBack");
    ASSERT_TRUE(sprite && sprite->GetSprite());
    EXPECT_EQ(sprite->GetSprite()->PixelSize(), glm::vec2(180, 250));

    auto atlas = catalogue.LoadNow("Smileys");
    ASSERT_TRUE(atlas && atlas->GetAtlas());
    EXPECT_EQ(atlas->GetAtlas()->sprites.size(), 2u);

    auto view = catalogue.LoadNow("Card");
    ASSERT_TRUE(view && view->GetTemplate());
    EXPECT_EQ(view->GetTemplate()->Root().children.size(), 2u);
    EXPECT_EQ(view->GetText(), nullptr) << "accessors of other kinds give nothing";

    // Templates find loaded sprites by key, and atlas regions by "Atlas/Region".
    EXPECT_TRUE(catalogue.FindSprite("CardBack"));
    auto wink = catalogue.FindSprite("Smileys/Wink");
    ASSERT_TRUE(wink);
    // The rect is x, y, width and height in texture pixels, so Wink is the right half of the 128
    // by 64 picture. Its pivot comes from the atlas file.
    EXPECT_EQ(wink->rect, glm::vec4(64, 0, 64, 64));
    EXPECT_EQ(wink->pivot, glm::vec2(0.5f, 0.0f));
    EXPECT_FALSE(catalogue.FindSprite("Smileys/Frown"));
}

// Each key fails for a reason of its own: no entry, no file, JSON cut short, bytes that are not a
// sound, bytes that are not a PNG, an atlas texture outside the asset folder, and a component type
// the registry does not know. All of them must end in the same way.
TEST_F(AssetCatalogueTest, AFailedLoadReachesItsHandlerAndLeavesNothingLoaded) {
    Write("Broken.json", R"({"columns": 3,)");
    Write("NotASound.wav", "hello");
    Write("sprites/Fake.png", "GIF89a");
    Write("sprites/BadAtlas.json", R"({"texture": "../../etc/passwd.png", "sprites": {}})");
    Write("views/BadView.json", R"({"name": "BadView", "components": [{"type": "NoSuchComponent"}]})");
    ASSERT_TRUE(catalogue.LoadCatalogueText(R"({"assets": {
        "Missing": {"file": "nowhere.json", "type": "config"},
        "Broken": {"file": "Broken.json", "type": "config"},
        "NotASound": {"file": "NotASound.wav", "type": "sound"},
        "Fake": {"file": "sprites/Fake.png", "type": "sprite"},
        "BadAtlas": {"file": "sprites/BadAtlas.json", "type": "atlas"},
        "BadView": {"file": "views/BadView.json", "type": "template"}
    }})",
                                            folder.Path()));
    for (const std::string key :
         {"Unknown", "Missing", "Broken", "NotASound", "Fake", "BadAtlas", "BadView"}) {
        SCOPED_TRACE(key);
        std::optional<AssetHandle> result;
        catalogue.LoadAssetAsync(key, [&](const AssetHandle& h) { result = h; });
        Frame();
        // The handler is called for a failure too. It gets an invalid handle that still carries
        // the key and an error text, so the caller can tell which request failed.
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->IsValid());
        EXPECT_EQ(result->Key(), key);
        EXPECT_FALSE(result->Error().empty());
        // A failed load takes no reference, so the caller has nothing to release.
        EXPECT_EQ(catalogue.ReferenceCount(key), 0);
    }
}

TEST_F(AssetCatalogueTest, AnAtlasKeepsTheOrderOfItsFile) {
    // The names are deliberately out of alphabetical order: a parser that sorts object keys would
    // give Angry, Smile, Wink and fail the check below.
    Write("sprites/Faces.json", R"({"texture": "smileys.png", "sprites": {"Wink": {"rect": [64, 0, 64, 64]},
        "Angry": {"rect": [0, 0, 64, 64]}, "Smile": {"rect": [0, 0, 64, 64]}}})");
    ASSERT_TRUE(catalogue.LoadCatalogueText(
        R"({"assets": {"Faces": {"file": "sprites/Faces.json", "type": "atlas"}}})", folder.Path()));
    auto handle = catalogue.LoadNow("Faces");
    ASSERT_TRUE(handle.IsValid()) << handle.Error();
    EXPECT_EQ(handle->GetAtlas()->order, (std::vector<std::string>{"Wink", "Angry", "Smile"}));
}

TEST_F(AssetCatalogueTest, LargeScreensTakeThe2xCopyOfAPictureWhereThereIsOneAtTheSameWorldSize) {
    // The back has a 2x copy; the atlas has one with its own pixels per unit for one region.
    Write("sprites/2x/Back.png", PngHeader(360, 500));
    Write("sprites/2x/smileys.png", PngHeader(256, 128));
    // Smile gives no pixels per unit of its own and gets twice the usual density, 128 / 200 = 0.64
    // units. Wink sets 400, which is used as written: 128 / 400 = 0.32 units.
    Write("sprites/2x/Smileys.json",
          R"({"texture": "smileys.png", "sprites": {"Smile": {"rect": [0, 0, 128, 128]},
        "Wink": {"rect": [128, 0, 128, 128], "pixelsPerUnit": 400}}})");
    struct Case {
        int scale;
        const char* key;
        glm::vec2 pixels;
        glm::vec2 world;
    };
    // World size is pixels divided by pixels per unit. The back is 180 / 100 = 1.8 units wide at
    // 1x and 360 / 200 = 1.8 at 2x, so layouts do not move with the screen. At 3x there is no
    // copy, so the ordinary picture is taken.
    for (const Case& c :
         {Case{1, "CardBack", {180, 250}, {1.8f, 2.5f}}, Case{2, "CardBack", {360, 500}, {1.8f, 2.5f}},
          Case{2, "Smileys/Smile", {128, 128}, {0.64f, 0.64f}},
          Case{2, "Smileys/Wink", {128, 128}, {0.32f, 0.32f}},
          Case{3, "CardBack", {180, 250}, {1.8f, 2.5f}}}) {
        SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.scale) + "x");
        // Every case gets a fresh catalogue, because an asset already decoded at one scale would
        // otherwise be found again at the next. The scale is set before anything is loaded.
        AssetCatalogue scaled({&textures, audio, &components, &world}, dispatcher);
        AssetDecoders decoders{&textures, audio, &components, &world};
        decoders.pictureScale = c.scale;
        scaled.SetDecoders(decoders);
        ASSERT_TRUE(scaled.LoadCatalogueText(R"({"assets": {
            "CardBack": {"file": "sprites/Back.png", "type": "sprite"},
            "Smileys": {"file": "sprites/Smileys.json", "type": "atlas"}}})",
                                             folder.Path()));
        // Keeps the part before the slash, so "Smileys/Wink" loads the atlas "Smileys". Without a
        // slash, find returns npos and the whole key is kept.
        const std::string asset = std::string(c.key).substr(0, std::string(c.key).find('/'));
        auto handle = scaled.LoadNow(asset);
        ASSERT_TRUE(handle.IsValid()) << handle.Error();
        auto sprite = scaled.FindSprite(c.key);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->PixelSize(), c.pixels);
        EXPECT_NEAR(sprite->WorldSize().x, c.world.x, 1e-4);
        EXPECT_NEAR(sprite->WorldSize().y, c.world.y, 1e-4);
    }
}

// Two levels of strictness: a bad entry is dropped and the rest of the catalogue still loads,
// while text without a usable "assets" object is refused as a whole.
TEST(AssetCatalogue, UnusableEntriesAreLeftOutAndAnUnreadableCatalogueIsRefused) {
    AssetCatalogue catalogue;
    ASSERT_TRUE(catalogue.LoadCatalogueText(R"({"assets": {
        "Good": {"file": "views/Good.json", "type": "template", "labels": ["Lobby"]},
        "Escapes": {"file": "../secrets.json", "type": "config"},
        "Absolute": {"file": "/etc/hosts", "type": "text"},
        "OddType": {"file": "a.bin", "type": "binary"},
        "OddLabels": {"file": "b.json", "type": "config", "labels": "Lobby"},
        "NoFile": {"type": "config"}
    }})",
                                            "/assets"));
    // Only Good survives. The others have a path leading out of the root, an absolute path, an
    // unknown type, labels that are a string instead of an array, and no file.
    ASSERT_EQ(catalogue.Entries().size(), 1u);
    EXPECT_EQ(catalogue.Entries()[0].key, "Good");
    EXPECT_EQ(catalogue.Entries()[0].file, std::filesystem::path("/assets/views/Good.json"));

    // Empty text, a top-level array, an "assets" that is an array, and JSON that stops halfway.
    for (const char* text : {"", "[]", R"({"assets": []})", R"({"assets": {"A": )"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(catalogue.LoadCatalogueText(text, "/assets"));
        EXPECT_EQ(catalogue.Entries().size(), 1u) << "a refused catalogue changes nothing";
    }
}

TEST_F(AssetCatalogueTest, InstantiationPlacesTheInstanceAndReleaseDestroysIt) {
    Node& layer = world.CreateNode("Layer");
    layer.SetPosition({10, 0, 0});
    catalogue.LoadNow("CardBack"); // the template's sprite is looked up among the loaded assets
    std::vector<Node*> instances;
    const InstantiationPlacement placement{&layer, glm::vec3(1, 2, 0), glm::vec3(0, 180, 0)};
    for (int i = 0; i < 2; ++i) {
        catalogue.InstantiateAsync("Card", placement, [&](Node* node, const std::string& error) {
            EXPECT_EQ(error, "");
            instances.push_back(node);
        });
    }
    EXPECT_TRUE(instances.empty());

    Frame();

    ASSERT_EQ(instances.size(), 2u);
    EXPECT_NE(instances[0], instances[1]) << "the same key twice makes two objects";
    Node& card = *instances[0];
    EXPECT_EQ(card.Parent(), &layer);
    EXPECT_EQ(card.ChildCount(), 2u);
    // The position is relative to the parent: the layer stands at x = 10, and the card still reads
    // 1.
    EXPECT_NEAR(card.Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(card.Position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(card.EulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(catalogue.ReferenceCount("Card"), 2) << "each instance holds its template";
    auto* back = card.Find("Back")->GetComponent<SpriteRenderer>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSprite().PixelSize(), glm::vec2(180, 250));

    const Node::Id id = card.GetId();
    // The release destroys the node at once, without waiting for a frame, and gives back that
    // instance's one reference to the template, so the count goes from 2 to 1.
    EXPECT_TRUE(catalogue.ReleaseInstance(id));
    EXPECT_EQ(world.FindById(id), nullptr);
    EXPECT_EQ(layer.ChildCount(), 1u);
    EXPECT_EQ(catalogue.ReferenceCount("Card"), 1);
    EXPECT_FALSE(catalogue.ReleaseInstance(id)) << "released once only";
    EXPECT_FALSE(catalogue.ReleaseInstance(layer.GetId())) << "not made by the catalogue";
}

TEST_F(AssetCatalogueTest, InstantiationFailsCleanlyForAMissingParentSpriteOrTemplate) {
    Node& doomed = world.CreateNode("Doomed");
    std::vector<std::string> errors;
    auto collect = [&](Node* node, const std::string& error) {
        EXPECT_EQ(node, nullptr);
        errors.push_back(error);
    };
    // The parent is alive when the request is made and destroyed before the queue is drained, so
    // the catalogue has to notice at delivery time that it is gone.
    catalogue.InstantiateAsync("Card", {&doomed}, collect);
    catalogue.InstantiateAsync("CardData", {}, collect);
    catalogue.InstantiateAsync("Nothing", {}, collect);
    catalogue.InstantiateAsync("Card", {}, collect); // its sprite CardBack is not loaded
    doomed.Destroy();

    Frame();

    ASSERT_EQ(errors.size(), 4u);
    // Callbacks arrive in request order, so the last error belongs to the card with the unloaded
    // sprite, and it names the sprite that was wanted.
    EXPECT_NE(errors[3].find("CardBack"), std::string::npos) << errors[3];
    EXPECT_TRUE(world.Roots().empty()) << "a failed instantiation leaves no nodes";
    for (const auto& error : errors) {
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(catalogue.InstanceCount(), 0u);
    // The template itself loads without trouble, so the reference taken for the failed instance
    // has to be given back.
    EXPECT_EQ(catalogue.ReferenceCount("Card"), 0);
}

TEST(AssetCatalogue, QueuedWorkOfADestroyedCatalogueDoesNothing) {
    MainThreadDispatcher dispatcher;
    bool called = false;
    {
        AssetCatalogue catalogue({}, dispatcher);
        catalogue.LoadLocationsAsync("Lobby", [&](const auto&) { called = true; });
    }
    // The dispatcher outlives the catalogue and still holds its queued work. Even an unknown label
    // is normally answered, so an uncalled callback shows that the work noticed the catalogue was
    // gone.
    dispatcher.Drain();
    EXPECT_FALSE(called);
}
