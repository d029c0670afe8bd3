/*
 * Supplies the views and controllers that the window manager and view factory tests open. The
 * views are thin, apart from one that forwards a button click as its own event. The controllers
 * share a base that writes each step of their life to the injected journal under a label, so a
 * test can compare the order of events as plain lines. Most controllers come from a macro and
 * differ in their label and view type; which template they get is decided by the configuration
 * map, not here.
 */
#pragma once

#include <string>

#include "engine/canvas/Button.h"
#include "engine/reactive/Subscription.h"
#include "ui/BaseView.h"
#include "ui/BaseViewController.h"
#include "ui/Listen.h"
#include "ui/animation/BasePopupAnimator.h"

#include "UiFixture.h"

namespace ui_test {

// A screen with a close button (reference "close", optional) whose click it raises as its own event.
class ScreenView : public ui::BaseView<> {
public:
    engine::Event<> OnCloseClick;

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override {
        // The button is looked up in a deferred step of the build and stays null when the template
        // has no "close" reference, which is why AddListeners checks it.
        context.Later([this](engine::ComponentBuildContext& later) {
            _close = later.OptionalRefComponent<engine::Button>("close");
        });
    }
    void AddListeners() override {
        if (_close != nullptr) {
            _close->OnClick.AddListener([this] { OnCloseClick.Invoke(); });
        }
    }

private:
    engine::Button* _close = nullptr;
};
class OtherScreenView : public ui::BaseView<> {};
class HudView : public ui::BaseView<> {};
class PopupView : public ui::BaseView<ui::BasePopupAnimator> {};

// A controller that writes its life into the journal.
template <class TView> class RecordingController : public ui::BaseViewController<TView> {
public:
    CARDROOM_INJECT(Journal&);
    explicit RecordingController(Journal& journal) : _journal(journal) {}

    // The line is written before the base class acts, so "show" comes ahead of whatever showing
    // the view adds to the journal.
    void ShowView(ui::ViewCallback callback) override {
        _journal.Add(Name() + ": show");
        ui::BaseViewController<TView>::ShowView(std::move(callback));
    }
    TView* View() const { return this->_view; }

protected:
    virtual std::string Name() const = 0;
    void OnInitialize() override { _journal.Add(Name() + ": initialize"); }
    void OnRelease() override { _journal.Add(Name() + ": release"); }
    void OnDispose() override { _journal.Add(Name() + ": dispose"); }

    // Held by reference, so the journal must outlive the controllers, including their dispose
    // step.
    Journal& _journal;
};

// Defines a final controller class for one view type. The unqualified RecordingController inside
// is the base's own injected name, so the inherited constructor works for any ViewClass, also
// outside this namespace.
#define UI_TEST_CONTROLLER(Class, ViewClass, Label)                                                          \
    class Class final : public ::ui_test::RecordingController<ViewClass> {                                   \
    public:                                                                                                  \
        using RecordingController::RecordingController;                                                      \
                                                                                                             \
    protected:                                                                                               \
        std::string Name() const override { return Label; }                                                  \
    };

// Listens to its screen's close button while the screen is open.
class ScreenAController final : public RecordingController<ScreenView> {
public:
    using RecordingController::RecordingController;

protected:
    std::string Name() const override { return "screen A"; }
    void OnInitialize() override {
        // The base call keeps the "initialize" line, which this override would otherwise drop.
        RecordingController::OnInitialize();
        _subscriptions +=
            ui::Listen(_view->OnCloseClick, [this] { _journal.Add("screen A: close clicked"); });
    }
    void OnRelease() override {
        // Ends the subscription before the release is recorded, so a click after release no longer
        // reaches this controller and opening again does not add a second listener.
        _subscriptions.Dispose();
        RecordingController::OnRelease();
    }

private:
    engine::DisposableGroup _subscriptions;
};

// The pop-up controllers share PopupView, so only their type keys tell them apart in the
// configuration map. WrongViewController expects a ScreenView, while the fixture maps it to a
// pop-up template.
UI_TEST_CONTROLLER(ScreenBController, OtherScreenView, "screen B")
UI_TEST_CONTROLLER(HudController, HudView, "hud")
UI_TEST_CONTROLLER(PopupAController, PopupView, "pop-up A")
UI_TEST_CONTROLLER(PopupBController, PopupView, "pop-up B")
UI_TEST_CONTROLLER(PopupCController, PopupView, "pop-up C")
UI_TEST_CONTROLLER(InstantPopupController, PopupView, "instant pop-up")
UI_TEST_CONTROLLER(WrongViewController, ScreenView, "wrong view")
UI_TEST_CONTROLLER(UnlistedController, ScreenView, "unlisted")
UI_TEST_CONTROLLER(NotificationController, ScreenView, "notification")

} // namespace ui_test

namespace session_test {
// The sign-in screen's controller, whose template depends on the device: listed in the test catalogue...
UI_TEST_CONTROLLER(LoginController, ui_test::ScreenView, "login")
} // namespace session_test

namespace other_test {
// ...and one of the same name that is not.
UI_TEST_CONTROLLER(LoginController, ui_test::ScreenView, "other login")
} // namespace other_test
