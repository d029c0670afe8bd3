// The pictures the client ships: the deck data names a face for every card code in both face sets, and every
// picture a view template or configuration names is in the catalogue, loaded with the scene that uses it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "engine/storage/AtomicFile.h"
#include "engine/templates/TemplateError.h"
#include "engine/templates/ViewTemplate.h"
#include "unit/engine/assets/AssetFixture.h"

namespace {

using namespace cardroom;
using assets_test::AssetFixture;

const std::filesystem::path kAssets = std::filesystem::path(CARDROOM_SOURCE_DIR) / "assets";

// A file that cannot be read gives a null value, and text that is not JSON gives a discarded one,
// because exceptions are turned off. Neither is an object or an array, so callers can test for
// that, and CollectSpriteNames finds nothing in them.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    auto text = engine::AtomicFile::Read(file);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// The shipped catalogue with every picture (sprite and atlas) loaded.
class ShippedPictures : public ::testing::Test {
protected:
    // Copies the entries into a map for lookup by key and keeps the handle of each loaded picture
    // for as long as the test runs. A picture that fails to load stops here, and the test body is
    // then not run.
    void SetUp() override {
        ASSERT_TRUE(fixture.catalogue.LoadCatalogueFile(kAssets / "catalogue.json"));
        for (const auto& entry : fixture.catalogue.Entries()) {
            entries[entry.key] = entry;
            if (entry.type == engine::AssetType::Sprite || entry.type == engine::AssetType::SpriteAtlas) {
                handles.push_back(fixture.catalogue.LoadNow(entry.key));
                ASSERT_TRUE(handles.back().IsValid()) << entry.key << ": " << handles.back().Error();
            }
        }
    }

    // The catalogue entry that holds a picture key: the sprite itself or the atlas before the last '/'.
    const engine::AssetEntry* Holder(const std::string& key) const {
        // A whole sprite is found by its full key. Otherwise the key is cut at its slashes from
        // the right: "A/B/C" is tried as "A/B" and then as "A". The loop stops at a slash in first
        // place, where slash - 1 would wrap round and search the whole key again.
        if (auto it = entries.find(key); it != entries.end()) {
            return &it->second;
        }
        // A region's name may hold slashes itself: the longest atlas key first, as the catalogue looks.
        for (auto slash = key.rfind('/'); slash != std::string::npos && slash > 0; slash = key.rfind('/', slash - 1)) {
            if (auto it = entries.find(key.substr(0, slash)); it != entries.end()) {
                return &it->second;
            }
        }
        return nullptr;
    }

    // Declared before the handles, so the handles are released while the catalogue still exists.
    AssetFixture fixture;
    std::map<std::string, engine::AssetEntry> entries;
    std::vector<engine::AssetHandle> handles;
};

// One of the two sets of card faces: the key of its data in the catalogue, and the prefixes to
// which a card code or a suit name is added to form a picture key.
struct FaceSet {
    const char* dataKey;
    const char* faces;
    const char* icons;
};

TEST_F(ShippedPictures, EveryCardCodeHasAFaceOfItsSuitAndRankInBothFaceSets) {
    // The order matters: entry i of each suit's list must be the card of ranks[i], so the data has
    // to run from 6 up to the ace.
    const char* const ranks[] = {"6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    const std::pair<const char*, char> suits[] = {{"heartsCardDatas", 'H'},
                                                  {"spadesCardDatas", 'S'},
                                                  {"diamondsCardDatas", 'D'},
                                                  {"clubsCardDatas", 'C'}};
    const char* const icons[][2] = {{"_heartIconSprite", "Hearts"},
                                    {"_spadesIconSprite", "Spades"},
                                    {"_diamondsIconSprite", "Diamonds"},
                                    {"_clubsIconSprite", "Clubs"}};
    for (const FaceSet& set :
         {FaceSet{"CardData", "Cards/", "Icons/Trump/"}, FaceSet{"CardData4", "Cards4/", "Icons/Trump4/"}}) {
        SCOPED_TRACE(set.dataKey);
        ASSERT_TRUE(entries.count(set.dataKey));
        // The label list must match exactly, so a further label on the card data fails here too.
        EXPECT_EQ(entries[set.dataKey].labels, std::vector<std::string>{"Gameplay"});
        const auto data = ReadJson(kAssets / entries[set.dataKey].file);
        ASSERT_TRUE(data.is_object());
        std::set<std::string> sprites;
        for (const auto& [field, suit] : suits) {
            const auto& list = data[field];
            ASSERT_TRUE(list.is_array()) << field;
            ASSERT_EQ(list.size(), std::size(ranks)) << field;
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string code = std::string(ranks[i]) + suit;
                // value returns "" when the field is absent, so a missing code shows up as a
                // mismatch that names its place in the list.
                EXPECT_EQ(list[i].value("cardCode", ""), code) << field << "[" << i << "]";
                const std::string sprite = list[i].value("cardSprite", "");
                // For the ten of hearts the code is "10H", which gives "Cards/10H" in the first
                // set and "Cards4/10H" in the second.
                EXPECT_EQ(sprite, set.faces + code);
                auto picture = fixture.catalogue.FindSprite(sprite);
                ASSERT_TRUE(picture) << sprite;
                EXPECT_EQ(picture->PixelSize(), glm::vec2(220, 308)) << sprite;
                sprites.insert(sprite);
            }
        }
        // Four suits of nine ranks make 36, and the set holds a repeated name only once, so a
        // smaller number means a shared picture.
        EXPECT_EQ(sprites.size(), 36u) << "two codes share a face";
        // Both face sets are expected to name the same placeholder; there is no separate one under
        // Cards4/.
        EXPECT_EQ(data.value("_cardPlaceholderSprite", ""), "Cards/Placeholder");
        EXPECT_TRUE(fixture.catalogue.FindSprite("Cards/Placeholder"));
        for (const auto& [field, suitName] : icons) {
            EXPECT_EQ(data.value(field, ""), std::string(set.icons) + suitName);
            EXPECT_TRUE(fixture.catalogue.FindSprite(std::string(set.icons) + suitName)) << field;
        }
    }
    // The card back is checked by its key alone, outside the loop, because this test reads no
    // field of the card data that names it.
    EXPECT_TRUE(fixture.catalogue.FindSprite("Cards/Back"));
}

// Collects every string value whose name mentions a sprite ("sprite", "_onSprite", "iconSprite", ...).
void CollectSpriteNames(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        for (const auto& [name, value] : node.items()) {
            std::string lower = name;
            for (char& c : lower) {
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values, which a plain char can hold for text outside ASCII.
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            // An empty name means that no picture is set. It falls to the other branch, where the
            // recursion does nothing with a string.
            if (value.is_string() && lower.find("sprite") != std::string::npos &&
                !value.get<std::string>().empty()) {
                out.insert(value.get<std::string>());
            } else {
                CollectSpriteNames(value, out);
            }
        }
    } else if (node.is_array()) {
        // Items of an array have no name of their own, so a string directly inside one is not
        // collected; objects inside it are searched as usual.
        for (const auto& item : node) {
            CollectSpriteNames(item, out);
        }
    }
}

TEST_F(ShippedPictures, EveryNamedPictureIsInTheCatalogueUnderTheLabelOfItsScene) {
    const std::set<std::string> builtIn(app::Application::BUILT_IN_SPRITES.begin(),
                                        app::Application::BUILT_IN_SPRITES.end());
    for (const auto& [key, entry] : entries) {
        // Only entries that can name pictures are read: templates, configurations, and text
        // entries whose file is JSON.
        if (entry.type != engine::AssetType::Template && entry.type != engine::AssetType::Configuration &&
            !(entry.type == engine::AssetType::Text && entry.file.extension() == ".json")) {
            continue;
        }
        const auto document = ReadJson(kAssets / entry.file);
        std::set<std::string> names;
        CollectSpriteNames(document, names);
        // A scene's own template is shown with that scene's label; other users carry their labels.
        std::vector<std::string> scenes = entry.labels;
        // rfind with position 0 matches only at the start of the key. "Scenes/" has 7 characters,
        // so "Scenes/Lobby" adds the label "Lobby".
        if (key.rfind("Scenes/", 0) == 0) {
            scenes.push_back(key.substr(7));
        }
        for (const std::string& name : names) {
            SCOPED_TRACE(key + " names the picture " + name);
            const engine::AssetEntry* holder = Holder(name);
            // Fatal, because the holder is dereferenced from here on. It proves only that the
            // sprite or atlas exists; the FindSprite check below also proves that the atlas has
            // the region.
            ASSERT_NE(holder, nullptr) << "not in the catalogue";
            EXPECT_TRUE(fixture.catalogue.FindSprite(name)) << "no such picture in " << holder->key;
            // Built-in pictures are exempt from the label rule, so they need share no label with
            // their user.
            if (builtIn.count(holder->key)) {
                continue;
            }
            // A user without a label could be shown by any scene, so all that can be asked is that
            // its picture is loaded under some label.
            if (scenes.empty()) {
                EXPECT_FALSE(holder->labels.empty()) << holder->key << " is loaded by no scene";
                continue;
            }
            bool shared = false;
            for (const auto& label : holder->labels) {
                // One label in common is enough: a user under Lobby and Gameplay passes with a
                // picture that is only under Gameplay.
                shared = shared || std::find(scenes.begin(), scenes.end(), label) != scenes.end();
            }
            EXPECT_TRUE(shared) << holder->key << " is not loaded with the scene that shows it";
        }
    }
}

TEST_F(ShippedPictures, AMisspeltPictureKeyFailsNamingTheTemplateAndTheKey) {
    const auto file = fixture.folder / "Broken.json";
    std::filesystem::create_directories(file.parent_path());
    // X is none of the four suit letters, so the key looks like a card's but names no picture.
    fixture.Write("Broken.json", R"({"name": "Broken", "components": [
        {"type": "SpriteRenderer", "values": {"sprite": "Cards/6X"}}]})");
    // Loading the template succeeds in spite of the wrong key, because the picture is looked up
    // only when the template is instantiated with a source of sprites.
    auto parsed = engine::ViewTemplate::Load("Broken", file, fixture.components);
    ASSERT_TRUE(parsed) << parsed.error;
    engine::InstantiateOptions options;
    options.sprites = &fixture.catalogue;
    try {
        parsed.value->Instantiate(fixture.world, nullptr, options);
        FAIL() << "a missing picture was accepted";
    } catch (const engine::TemplateError& error) {
        // The quotation marks are part of the search, so the file name Broken.json in the message
        // would not be enough to pass.
        EXPECT_NE(std::string(error.what()).find("'Broken'"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("'Cards/6X'"), std::string::npos) << error.what();
    }
}

} // namespace
