/*
 * Checks the synchronous, path-based way into the catalogue: JSON configurations turned into typed
 * records, and templates turned into nodes at once. Resources works on the fixture's catalogue, so
 * the tests can follow its effect through the decode counts, and no Frame call is needed.
 */
#include "AssetFixture.h"

#include "engine/assets/Resources.h"
#include "engine/json/Json.h"

#include <gtest/gtest.h>

using namespace assets_test;

namespace {

struct TableConfiguration {
    int columns = 0;
    float spacing = 0.0f;
    CARDROOM_JSON(TableConfiguration, CARDROOM_FIELD(columns), CARDROOM_FIELD(spacing))
};

// Asks for text where the file holds the number 3, so the conversion must fail instead of yielding
// a half-filled record.
struct Mismatch {
    std::string columns;
    CARDROOM_JSON(Mismatch, CARDROOM_FIELD(columns))
};

class ResourcesTest : public testing::Test, public AssetFixture {
protected:
    void SetUp() override { WriteStandardAssets(); }
};

} // namespace

TEST_F(ResourcesTest, ConfigurationRecordsLoadByPathThroughTheJsonLayer) {
    Resources resources(catalogue);

    auto table = resources.LoadRecord<TableConfiguration>("Configurations/TableConfiguration");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->columns, 3);
    EXPECT_FLOAT_EQ(table->spacing, 1.25f);
    // A second load builds its record from the asset already in memory, so the decode count stays
    // at 1.
    resources.LoadRecord<TableConfiguration>("Configurations/TableConfiguration");
    EXPECT_EQ(catalogue.DecodeCount("Configurations/TableConfiguration"), 1);

    EXPECT_FALSE(resources.LoadRecord<Mismatch>("Configurations/TableConfiguration")) << "wrong field type";
    EXPECT_FALSE(resources.LoadRecord<TableConfiguration>("Configurations/Missing"));
    EXPECT_FALSE(resources.LoadRecord<TableConfiguration>("CardPlayed")) << "not a configuration";
}

TEST_F(ResourcesTest, ATemplateResourceInstantiatesAtOnce) {
    Resources resources(catalogue);

    Node* view = resources.Instantiate("SceneRoot");

    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Name(), "SceneRoot");
    EXPECT_NE(view->Find("UiCamera"), nullptr);
    // CardData exists but is a text asset, not a template, and the answer is null.
    EXPECT_EQ(resources.Instantiate("CardData"), nullptr);
}
