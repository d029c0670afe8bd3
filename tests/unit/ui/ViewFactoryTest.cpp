#include "WindowManagerFixture.h"

using namespace ui_test;

namespace session_test {
// Stands for the sign-in screen's controller, whose template depends on the device.
UI_TEST_CONTROLLER(LoginController, ScreenView, "login")
} // namespace session_test

namespace {

class ViewFactory : public WindowManagerFixture {};

} // namespace

TEST_F(ViewFactory, LoginControllerGetsTheTemplateOfItsDevice) {
    const std::string login = ui::ControllerTypeKey<session_test::LoginController>();
    views->Configuration();
    const struct {
        engine::RuntimePlatform platform;
        const char* address;
    } cases[] = {
        {engine::RuntimePlatform::IPhone, "LoginScreen(iOS)"},
        {engine::RuntimePlatform::Android, "LoginScreen(Android)"},
        {engine::RuntimePlatform::Linux, "LoginScreen(Android)"},
    };
    for (const auto& c : cases) {
        ui::ViewFactory factory(*layers, catalogue, c.platform);
        factory.Initialize();
        RunFrames(1);
        EXPECT_THROW(factory.AddressFor(login), std::invalid_argument) << "the login entry is still required";
        auto configuration = factory.Configuration().ViewPathByType();
        configuration[login] = "Login";
        const_cast<ui::ViewConfiguration&>(factory.Configuration()).Replace(configuration);
        EXPECT_EQ(factory.AddressFor(login), c.address);
        EXPECT_EQ(factory.AddressFor(ui::ControllerTypeKey<ScreenAController>()), "ScreenA");
    }
}

TEST_F(ViewFactory, RequestsForOneAddressInFlightShareOneInstance) {
    std::vector<ui::IView*> delivered;
    const std::string key = ui::ControllerTypeKey<PopupAController>();
    views->GetViewForControllerType(key, [&](ui::IView& view) { delivered.push_back(&view); });
    views->GetViewForControllerType(key, [&](ui::IView& view) { delivered.push_back(&view); });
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

    // A text that is not a map leaves the map as it was.
    Write("ViewConfiguration.json", R"(["not", "a", "map"])");
    catalogue.Release(catalogue.LoadNow("Assets/Configurations/View/ViewConfiguration.json"));
    ui::ViewFactory factory(*layers, catalogue);
    factory.Initialize();
    RunFrames(1);
    EXPECT_FALSE(factory.Configuration().Contains(ui::ControllerTypeKey<HudController>()));
}
