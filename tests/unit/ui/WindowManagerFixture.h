/*
 * Builds a small but complete lobby scene in which window manager tests can open real views. The
 * constructor writes templates and a configuration map to the temporary folder, loads them as a
 * catalogue, binds the services in an application context and installs the view framework in a
 * child scene context. The order matters: view types are registered before templates are
 * instantiated, the UI root joins the scene before the installer receives it, and the parent
 * context starts before its child. After one frame the resolved services are kept as plain
 * pointers for the tests, which open views through them and read the outcome from the layers, the
 * blur canvas and the journal.
 */
#pragma once

#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "ui/BlurCanvas.h"
#include "ui/IWindowManager.h"
#include "ui/LayerContainer.h"
#include "ui/ViewFactory.h"
#include "ui/ViewFrameworkInstaller.h"
#include "ui/WindowManager.h"

#include "TestViews.h"

namespace ui_test {

// A scene with the view framework installed through its installer: layers Screen 0, Hud 10, Panel 20,
// Popup 30 (no Notification layer), the UI camera and the blur canvas, and a view catalogue of test screens
// and pop-ups. Animated pop-ups show in 0.5 s (0.25 to the punch, 0.25 to the final position) and hide in
// 0.25 s; the other views have no animator.
class WindowManagerFixture : public UiFixture {
protected:
    // More templates for a derived fixture: each address is written to views/<address>.json and listed in
    // the catalogue; `configuration` adds controller class keys to template addresses.
    struct MoreViews {
        // Pairs of address and template JSON; the address becomes part of a file name and must
        // suit one.
        std::vector<std::pair<std::string, std::string>> templates;
        // Pairs of controller type key and address, in the order ViewConfigurationText expects.
        std::vector<std::pair<std::string, std::string>> configuration;
    };

    WindowManagerFixture() : WindowManagerFixture(MoreViews{}) {}
    explicit WindowManagerFixture(const MoreViews& more) {
        ui::RegisterView<ScreenView>(registry, "ScreenView");
        ui::RegisterView<OtherScreenView>(registry, "OtherScreenView");
        ui::RegisterView<HudView>(registry, "HudView");
        ui::RegisterView<PopupView>(registry, "PopupView");

        Write("views/LayerContainer.json",
              R"({"name": "LayerContainer", "components": [{"type": "LayerContainer"}],
            "children": [
              {"name": "Screens", "components": [{"type": "Canvas", "values": {"sortingOrder": 0}},
                 {"type": "GraphicRaycaster"}, {"type": "Layer", "values": {"viewType": "Screen"}}]},
              {"name": "Hud", "components": [{"type": "Canvas", "values": {"sortingOrder": 10}},
                 {"type": "GraphicRaycaster"}, {"type": "Layer", "values": {"viewType": "Hud"}}]},
              {"name": "Panels", "components": [{"type": "Canvas", "values": {"sortingOrder": 20}},
                 {"type": "GraphicRaycaster"}, {"type": "Layer", "values": {"viewType": "Panel"}}]},
              {"name": "Popups", "components": [{"type": "Canvas", "values": {"sortingOrder": 30}},
                 {"type": "GraphicRaycaster"}, {"type": "Layer", "values": {"viewType": "Popup"}}]}]})");
        Write("views/UiRoot.json", R"({"name": "UiRoot", "children": [
              {"name": "UiCamera", "components": [{"type": "Camera"}, {"type": "UiCamera"}]},
              {"name": "BlurCanvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"},
                 {"type": "BlurCanvas", "refs": {"blur": "BlurCanvas/Blur", "dimmer": "BlurCanvas/Dimmer"}}],
               "children": [{"name": "Blur", "components": [{"type": "Image"}]},
                            {"name": "Dimmer", "components": [{"type": "Image"}]}]}]})");
        // ScreenA names its close button, so ScreenView finds it and can raise OnCloseClick.
        Write("views/ScreenA.json", R"({"name": "ScreenA", "rect": {"anchoredPosition": [5, 7]},
            "components": [{"type": "ScreenView", "values": {"viewType": "Screen", "blurOption": "DimmerOnly"},
                            "refs": {"close": "Close"}}],
            "children": [{"name": "Close", "components": [{"type": "Image"}, {"type": "Button"}]}]})");
        Write("views/ScreenB.json", R"({"name": "ScreenB", "components": [{"type": "OtherScreenView",
            "values": {"viewType": "Screen", "blurOption": "DimmerOnly", "hudIsOnTop": true}}]})");
        Write("views/Hud.json",
              R"({"name": "Hud", "components": [{"type": "HudView", "values": {"viewType": "Hud"}}]})");
        // NAME and OPTIONS are placeholders for Fill, not valid content: OPTIONS stands where
        // further JSON members belong, so the text cannot be parsed until it is replaced.
        const std::string popup = R"({"name": "NAME", "components": [
            {"type": "PopupView", "values": {"viewType": "Popup", OPTIONS}},
            {"type": "BasePopupAnimator", "values": {
               "showEntry": {"punchPosition": [0, 40], "finalPosition": [0, 0], "toFinalDuration": 0.25},
               "hideEntry": {"toPosition": [0, -1200], "duration": 0.25}}}]})";
        Write("views/PopupA.json", Fill(popup, "PopupA", R"("blurOption": "None")"));
        // Differs from pop-ups A and C in asking for the dimmer and keeping the HUD on top.
        Write("views/PopupB.json",
              Fill(popup, "PopupB", R"("blurOption": "DimmerOnly", "hudIsOnTop": true)"));
        Write("views/PopupC.json", Fill(popup, "PopupC", R"("blurOption": "None")"));
        // Has no BasePopupAnimator, although PopupView is declared with that animator type.
        Write("views/InstantPopup.json", R"({"name": "InstantPopup", "components": [
            {"type": "PopupView", "values": {"viewType": "Popup"}}]})");
        // Each added entry begins with a comma because the text is appended straight after the
        // last fixed entry; with no extra templates it stays empty and the JSON remains valid.
        std::string moreCatalogue;
        for (const auto& [address, text] : more.templates) {
            Write("views/" + address + ".json", text);
            moreCatalogue += ",\"" + address + "\": {\"file\": \"views/" + address + ".json\", \"type\": \"template\"}";
        }
        // One file serves two catalogue entries: the config resource, available at once, and the
        // text asset, which arrives a frame later.
        Write("ViewConfiguration.json", ViewConfigurationText(more.configuration));
        WriteCatalogue(R"(
            "LayerContainer": {"file": "views/LayerContainer.json", "type": "template"},
            "UiRoot": {"file": "views/UiRoot.json", "type": "template"},
            "ScreenA": {"file": "views/ScreenA.json", "type": "template"},
            "ScreenB": {"file": "views/ScreenB.json", "type": "template"},
            "Hud": {"file": "views/Hud.json", "type": "template"},
            "PopupA": {"file": "views/PopupA.json", "type": "template"},
            "PopupB": {"file": "views/PopupB.json", "type": "template"},
            "PopupC": {"file": "views/PopupC.json", "type": "template"},
            "InstantPopup": {"file": "views/InstantPopup.json", "type": "template"},
            "Configurations/View/ViewConfiguration": {"file": "ViewConfiguration.json", "type": "config"},
            "Assets/Configurations/View/ViewConfiguration.json": {"file": "ViewConfiguration.json", "type": "text"})" +
                       moreCatalogue);

        // The journal is bound as the existing member, so the sound manager and the controllers
        // that have it injected write to the same list the tests read.
        app.Bind<Journal>().FromInstance(journal);
        app.Bind<engine::AssetCatalogue>().FromInstance(catalogue);
        app.Bind<engine::Resources>().FromInstance(resources);
        app.Bind<JournalSoundManager>().As<ui::ISoundManager>();
        engine::Node* uiRoot = catalogue.InstantiateNow("UiRoot", {});
        if (uiRoot == nullptr) {
            // A fatal gtest assertion returns from its function and cannot be used in a
            // constructor, so a failure here is thrown; gtest reports it and does not run the test
            // body.
            throw std::runtime_error("the UI root template does not instantiate");
        }
        scene.AddRoot(*uiRoot);
        ui::InstallViewFramework(sceneContext, scene, resources);
        // The scene context was given the application context as its parent, so the parent has to
        // be started first.
        app.Start();
        sceneContext.Start();
        // The view catalogue's text arrives on the next frame.
        RunFrames(1);

        // The pointers are borrowed from the scene context and are valid as long as it lives;
        // tests must not delete them.
        windows = &sceneContext.Resolve<ui::IWindowManager>();
        manager = &sceneContext.Resolve<ui::WindowManager>();
        layers = &sceneContext.Resolve<ui::LayerContainer>();
        blur = &sceneContext.Resolve<ui::BlurCanvas>();
        views = &sceneContext.Resolve<ui::ViewFactory>();
    }

    // Replaces the first NAME and the first OPTIONS. The text must hold both, as a failed find
    // returns npos and replace then throws std::out_of_range. With "PopupB" the name becomes
    // "PopupB" and the options land after the view type.
    static std::string Fill(std::string text, const std::string& name, const std::string& options) {
        text.replace(text.find("NAME"), 4, name);
        text.replace(text.find("OPTIONS"), 7, options);
        return text;
    }

    static std::string ViewConfigurationText(const std::vector<std::pair<std::string, std::string>>& more) {
        // Keys and addresses are put between quotes without escaping, so they must not contain
        // quotes or backslashes.
        auto entry = [](const std::string& key, const std::string& address) {
            return "\"" + key + "\": \"" + address + "\"";
        };
        // WrongViewController is pointed at PopupA on purpose, whose root carries a PopupView
        // instead of the ScreenView it expects. UnlistedController, NotificationController and the
        // login controller in other_test have no entry here; a derived fixture can add one through
        // `more`.
        return "{" + entry(ui::ControllerTypeKey<ScreenAController>(), "ScreenA") + ", " +
               entry(ui::ControllerTypeKey<ScreenBController>(), "ScreenB") + ", " +
               entry(ui::ControllerTypeKey<HudController>(), "Hud") + ", " +
               entry(ui::ControllerTypeKey<PopupAController>(), "PopupA") + ", " +
               entry(ui::ControllerTypeKey<PopupBController>(), "PopupB") + ", " +
               entry(ui::ControllerTypeKey<PopupCController>(), "PopupC") + ", " +
               entry(ui::ControllerTypeKey<InstantPopupController>(), "InstantPopup") + ", " +
               entry(ui::ControllerTypeKey<WrongViewController>(), "PopupA") + ", " +
               entry(ui::ControllerTypeKey<session_test::LoginController>(), "Login") +
               std::accumulate(more.begin(), more.end(), std::string(),
                               [&](std::string text, const auto& pair) {
                                   // Each extra pair brings its own leading comma, so an empty
                                   // list adds nothing and one pair gives `, "key": "address"`
                                   // before the closing brace.
                                   return std::move(text) + ", " + entry(pair.first, pair.second);
                               }) +
               "}";
    }

    // Opens and lets the view arrive (one frame for the instantiation) without finishing any animation.
    template <class TController> void OpenNow(ui::ViewCallback callback = {}) {
        windows->Open<TController>(std::move(callback));
        // One frame is 0.0625 s, so a pop-up that takes 0.5 s to show is still moving when this
        // returns; run further frames to see it finished.
        RunFrames(1);
    }

    ui::ILayer& Layer(ui::ViewType type) const { return layers->GetLayer(type); }
    // Order and visibility are read from the canvas on the blur's own node, so the tests see the
    // applied state.
    int BlurSortingOrder() const { return blur->GetNode().GetComponent<engine::Canvas>()->SortingOrder(); }
    bool BlurShown() const { return blur->GetNode().GetComponent<engine::Canvas>()->Enabled(); }
    // The pop-up view of a template address, found under the pop-up layer.
    engine::Node* ViewNode(const std::string& name) const {
        // Searches the pop-up layer alone, so screens and the HUD are not found this way.
        return Layer(ui::ViewType::Popup).Transform().Find(name);
    }

    // Declared before the contexts and therefore destroyed after them, so objects that still write
    // while the contexts are torn down find it alive.
    Journal journal;
    engine::Context app{"application"};
    // Takes the address of `app`, so it must stay declared after it; it is then also destroyed
    // first, before its parent.
    engine::Context sceneContext{"scene", &app};
    engine::Scene scene{world, "Lobby", 1};
    ui::IWindowManager* windows = nullptr;
    ui::WindowManager* manager = nullptr;
    ui::LayerContainer* layers = nullptr;
    ui::BlurCanvas* blur = nullptr;
    ui::ViewFactory* views = nullptr;
};

} // namespace ui_test
