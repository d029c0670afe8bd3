/*
 * Loads the asset catalogue from the source tree and checks the real layer container, UI root and
 * view configuration against one another. The sorting orders must leave a free slot beneath the
 * covering layers, the UI root must hold one blur canvas, hidden at first, and one camera, and the
 * addresses in the view map must be known to the catalogue. The factory comes last because it is
 * built on the layers instantiated at the start.
 */
#include <cstdlib>

#include "engine/canvas/Canvas.h"
#include "ui/BlurCanvas.h"
#include "ui/LayerContainer.h"
#include "ui/UiCamera.h"
#include "ui/ViewFactory.h"

#include "UiFixture.h"

using namespace ui_test;
using cardroom::ui::ViewType;

namespace {

class ShippedViewAssets : public UiFixture {};

} // namespace

// The layer container, the UI root and the view catalogue the client ships instantiate and load.
TEST_F(ShippedViewAssets, LayersLeaveRoomForTheDimmerAndTheHud) {
    const char* source = std::getenv("CARDROOM_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(catalogue.LoadCatalogueFile(std::filesystem::path(source) / "assets" / "catalogue.json"));

    engine::Node* layersRoot = resources.Instantiate(ui::LayerContainer::RESOURCE_PATH);
    ASSERT_NE(layersRoot, nullptr);
    auto& layers = *layersRoot->GetComponent<ui::LayerContainer>();
    const int screen = layers.GetLayer(ViewType::Screen).SortingOrder();
    const int hud = layers.GetLayer(ViewType::Hud).SortingOrder();
    for (ViewType over : {ViewType::Panel, ViewType::Popup, ViewType::Notification}) {
        const int order = layers.GetLayer(over).SortingOrder();
        // The dimmer is expected one below the layer it serves, so that layer needs at least the
        // HUD's order plus 2: with the HUD at 10, an order of 11 would put the dimmer level with
        // it.
        EXPECT_GT(order - 1, hud) << "the dimmer of a " << ui::ViewTypeName(over) << " lies above the HUD";
        EXPECT_GT(order - 1, screen);
    }

    engine::Node* uiRoot = catalogue.InstantiateNow("UiRoot", {});
    ASSERT_NE(uiRoot, nullptr);
    std::vector<ui::BlurCanvas*> blurs;
    uiRoot->GetComponentsInChildren(blurs, true);
    ASSERT_EQ(blurs.size(), 1u);
    EXPECT_FALSE(blurs[0]->GetNode().GetComponent<engine::Canvas>()->Enabled())
        << "nothing is dimmed at start";
    std::vector<ui::UiCamera*> cameras;
    uiRoot->GetComponentsInChildren(cameras, true);
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_FLOAT_EQ(cameras[0]->OrthographicSize(), 5.4f);

    ui::ViewFactory factory(layers, catalogue, resources);
    factory.Initialize();
    // Lets the map's text asset arrive, so the loop checks the addresses after it has been read.
    RunFrames(1);
    for (const auto& [type, address] : factory.Configuration().ViewPathByType()) {
        EXPECT_TRUE(catalogue.Locate(address).has_value())
            << type << " names the unknown template " << address;
    }
}
