#include "AssetFixture.h"

#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace assets_test;

// The catalogue the client ships: every entry is usable and every file is where it says.
TEST(ShippedCatalogue, EveryEntryLoads) {
    const char* source = std::getenv("CARDROOM_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const auto file = std::filesystem::path(source) / "assets" / "catalogue.json";
    auto text = AtomicFile::Read(file);
    ASSERT_TRUE(text);
    const auto document = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_TRUE(document.is_object() && document["assets"].is_object()) << file;

    AssetFixture fixture;
    ASSERT_TRUE(fixture.catalogue.LoadCatalogueFile(file));
    EXPECT_EQ(fixture.catalogue.Entries().size(), document["assets"].size()) << "an entry was refused";
    for (const AssetEntry& entry : fixture.catalogue.Entries()) {
        SCOPED_TRACE(entry.key);
        EXPECT_TRUE(std::filesystem::is_regular_file(entry.file)) << entry.file;
        if (entry.type == AssetType::Template) {
            // Game components are registered by the game; here the file only has to be a JSON object.
            auto tree = nlohmann::json::parse(AtomicFile::Read(entry.file).value_or(""), nullptr, false);
            EXPECT_TRUE(tree.is_object());
            continue;
        }
        auto handle = fixture.catalogue.LoadNow(entry.key);
        EXPECT_TRUE(handle.IsValid()) << handle.Error();
    }
}
