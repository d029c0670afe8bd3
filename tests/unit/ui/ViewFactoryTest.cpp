/*
 * Checks how a view factory turns a controller's type key into a template address and then into a
 * view. The fixture supplies a running factory; the tests build further ones where the platform or
 * the catalogue has to differ. A factory is initialized first and given a frame for the text of
 * its map to arrive, and views are likewise delivered a frame after the first request.
 */
#include "WindowManagerFixture.h"

using namespace ui_test;

namespace {

class ViewFactory : public WindowManagerFixture {};

} // namespace

TEST_F(ViewFactory, LoginControllerGetsTheTemplateOfItsDevice) {
    const struct {
        engine::RuntimePlatform platform;
        const char* address;
    } cases[] = {
        {engine::RuntimePlatform::IPhone, "LoginScreen(iOS)"},
        {engine::RuntimePlatform::Android, "LoginScreen(Android)"},
        {engine::RuntimePlatform::Linux, "LoginScreen(Android)"},
    };
    for (const auto& c : cases) {
        // The fixture's map lists the login controller as plain "Login", so the expected addresses
        // show that the platform picks the final name. Linux stands for a platform without a
        // template of its own and gets the Android one.
        ui::ViewFactory factory(*layers, catalogue, resources, c.platform);
        factory.Initialize();
        RunFrames(1);
        EXPECT_EQ(factory.AddressFor(ui::ControllerTypeKey<session_test::LoginController>()), c.address);
        EXPECT_EQ(factory.AddressFor(ui::ControllerTypeKey<ScreenAController>()), "ScreenA");
        // The catalogue is asked first: a login controller it does not list has no template.
        EXPECT_THROW(factory.AddressFor(ui::ControllerTypeKey<other_test::LoginController>()),
                     std::invalid_argument);
    }
}

TEST_F(ViewFactory, RequestsForOneAddressInFlightShareOneInstance) {
    std::vector<ui::IView*> delivered;
    const std::string key = ui::ControllerTypeKey<PopupAController>();
    views->GetViewForControllerType(key, [&](ui::IView& view) { delivered.push_back(&view); });
    views->GetViewForControllerType(key, [&](ui::IView& view) { delivered.push_back(&view); });
    // Nothing may be delivered before the frame runs; otherwise the second request would not have
    // met the first one in flight.
    EXPECT_TRUE(delivered.empty());
    RunFrames(1);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0], delivered[1]);
    EXPECT_EQ(catalogue.InstanceCount(), 3u) << "the UI root, the layer container and one pop-up";
    // Known now: handed over inside the call.
    views->GetViewForControllerType(key, [&](ui::IView& view) { delivered.push_back(&view); });
    EXPECT_EQ(delivered.size(), 3u);
}

TEST_F(ViewFactory, ConfigurationMapIsReadFromTheTextAsset) {
    EXPECT_EQ(views->Configuration().Get(ui::ControllerTypeKey<HudController>()), "Hud");

    // The resource's own map stays when the text is not a map of names to addresses.
    Write("Other.json", R"({"_viewPathByType": {"Resource": "Hud"}})");
    engine::AssetCatalogue other({nullptr, audio, &registry, &world}, dispatcher);
    ASSERT_TRUE(other.LoadCatalogueText(R"({"assets": {
        "Configurations/View/ViewConfiguration": {"file": "Other.json", "type": "config"},
        "Assets/Configurations/View/ViewConfiguration.json": {"file": "Other.json", "type": "text"}}})",
                                        folder.Path()));
    engine::Resources otherResources(other);
    ui::ViewFactory factory(*layers, other, otherResources);
    factory.Initialize();
    EXPECT_EQ(factory.Configuration().Get("Resource"), "Hud");
    // The first check sees the resource's own map; this frame lets the text arrive, and the second
    // check shows that it replaced nothing.
    RunFrames(1);
    EXPECT_EQ(factory.Configuration().Get("Resource"), "Hud");
    EXPECT_FALSE(factory.Configuration().Contains(ui::ControllerTypeKey<HudController>()));
}
