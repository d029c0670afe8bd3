/*
 * Drives the window manager through its fixture and checks how controllers, views, layers, blur
 * and sounds respond. Controllers and sounds write lines to a shared journal; a test opens and
 * closes windows, lets time pass with RunFor or RunFrames, then takes the journal and compares its
 * lines in order. Taking the journal also empties it, so a comparison covers what happened since
 * the previous Take, and tests call Take once more to drop the lines of their set-up. Callbacks
 * are tracked separately where their timing matters.
 */
#include <stdexcept>

#include "WindowManagerFixture.h"

using namespace ui_test;
using Lines = std::vector<std::string>;
using cardroom::ui::BlurOption;
using cardroom::ui::ViewType;

namespace {

class WindowManager : public WindowManagerFixture {};

// Listens to an event that outlives it, from its creation to its destruction.
engine::Event<> outsideEvent;
class OutsideListeningView : public ui::BaseView<> {
protected:
    void AddListeners() override {
        // The id is the only handle for removing this listener again, so it is kept until
        // RemoveListeners.
        _listener = outsideEvent.AddListener([] {});
    }
    void RemoveListeners() override { outsideEvent.RemoveListener(_listener); }

private:
    engine::Event<>::ListenerId _listener{};
};

} // namespace

// Covers both ways a view comes into being, from a JSON template and from code. The event is a
// global that outlives the nodes, so a listener left behind would still be counted at the end.
TEST_F(WindowManager, ViewLetsGoOfItsListenersWhenDestroyed) {
    ui::RegisterView<OutsideListeningView>(registry, "OutsideListeningView");
    Write("views/Listening.json", R"({"name": "Listening", "components": [{"type": "OutsideListeningView"}]})");
    WriteCatalogue(R"("Listening": {"file": "views/Listening.json", "type": "template"})");
    engine::Node* templated = catalogue.InstantiateNow("Listening", {});
    ASSERT_NE(templated, nullptr);
    auto& inCode = ui::AddView<OutsideListeningView>(world.CreateNode("InCode"));
    inCode.Create();
    EXPECT_EQ(outsideEvent.ListenerCount(), 2u);

    templated->Destroy();
    inCode.GetNode().Destroy();
    // The count is read a frame after the Destroy calls, so the test does not demand that the
    // listeners go within Destroy itself.
    RunFrames(1);
    EXPECT_EQ(outsideEvent.ListenerCount(), 0u);
}

TEST_F(WindowManager, ThreePopupsRequestedTogetherAreShownOneAfterAnother) {
    Lines opened;
    windows->Open<PopupAController>([&] { opened.push_back("A"); });
    windows->Open<PopupBController>([&] { opened.push_back("B"); });
    windows->Open<PopupCController>([&] { opened.push_back("C"); });
    RunFrames(1);
    // All three controllers are initialised at once, but only A gets its sound and its show. B and
    // C wait with inactive views, which is why two pop-ups are counted as queued.
    EXPECT_EQ(journal.Take(), (Lines{"pop-up A: initialize", "sound: show pop-up", "pop-up A: show",
                                     "pop-up B: initialize", "pop-up C: initialize"}));
    EXPECT_EQ(manager->QueuedPopupCount(), 2u);
    EXPECT_FALSE(ViewNode("PopupB")->ActiveSelf());
    EXPECT_FALSE(ViewNode("PopupC")->ActiveSelf());

    // Half a second lets A's show animation end, and only then does its callback run. B and C have
    // not called back, as their turn has not come.
    RunFor(0.5);
    EXPECT_EQ(opened, (Lines{"A"}));

    windows->Close(ViewType::Popup, [&] { journal.Add("A closed"); });
    // Within the Close call only the sound is heard; the release and the next pop-up follow when
    // the hide animation has ended.
    EXPECT_EQ(journal.Take(), (Lines{"sound: hide pop-up"}));
    RunFor(0.25);
    // The order matters: the close callback runs first, then A is released, and only after that
    // does B sound and show. B is not initialised a second time, since that was done when it was
    // requested.
    EXPECT_EQ(journal.Take(),
              (Lines{"A closed", "pop-up A: release", "sound: show pop-up", "pop-up B: show"}));
    EXPECT_FALSE(ViewNode("PopupA")->ActiveSelf());
    EXPECT_TRUE(ViewNode("PopupB")->ActiveSelf());
    RunFor(0.5);
    EXPECT_EQ(opened, (Lines{"A", "B"}));

    windows->Close(ViewType::Popup);
    RunFor(0.25);
    EXPECT_EQ(journal.Take(),
              (Lines{"sound: hide pop-up", "pop-up B: release", "sound: show pop-up", "pop-up C: show"}));
    RunFor(0.5);
    EXPECT_EQ(opened, (Lines{"A", "B", "C"}));
    EXPECT_EQ(manager->QueuedPopupCount(), 0u);
}

// B, A and B again are requested, so the first B shows while A and the second B queue. The two
// differ in their show options, which reveals whether a queued pop-up brings its own or inherits
// those of the one before.
TEST_F(WindowManager, QueuedPopupIsShownWithItsOwnShowOptions) {
    OpenNow<PopupBController>();
    OpenNow<PopupAController>();
    OpenNow<PopupBController>();
    RunFor(0.5);
    EXPECT_EQ(blur->CurrentOption(), BlurOption::DimmerOnly);

    // B's close takes its dimmer away; A, queued, shows with its own options (none) ...
    windows->Close(ViewType::Popup);
    RunFor(0.25);
    ASSERT_NE(dynamic_cast<PopupAController*>(manager->OpenControllerOf(ViewType::Popup)), nullptr);
    EXPECT_FALSE(BlurShown());
    EXPECT_EQ(blur->CurrentOption(), BlurOption::None);
    EXPECT_EQ(Layer(ViewType::Hud).SortingOrder(), 10);

    // ... and B, queued again behind A, dims the screen below its layer and lifts the HUD above it, as when
    // it is opened directly.
    windows->Close(ViewType::Popup);
    RunFor(0.25);
    ASSERT_NE(dynamic_cast<PopupBController*>(manager->OpenControllerOf(ViewType::Popup)), nullptr);
    EXPECT_TRUE(BlurShown());
    EXPECT_EQ(blur->CurrentOption(), BlurOption::DimmerOnly);
    // The HUD rests at 10, as checked above, and now goes to 31, while the blur sits at 29. That
    // leaves 30 between them for the pop-up.
    EXPECT_EQ(BlurSortingOrder(), 29);
    EXPECT_EQ(Layer(ViewType::Hud).SortingOrder(), 31);
}

TEST_F(WindowManager, ScreenOfAnotherClassReplacesTheOpenOneAfterItsCloseAndRelease) {
    OpenNow<ScreenAController>();
    journal.Take();
    bool shown = false;
    OpenNow<ScreenBController>([&] { shown = true; });
    // The new screen is initialised before the old one is released, and shown only after that
    // release.
    EXPECT_EQ(journal.Take(), (Lines{"screen B: initialize", "screen A: release", "screen B: show"}));
    EXPECT_TRUE(shown);
    ASSERT_NE(dynamic_cast<ScreenBController*>(manager->OpenControllerOf(ViewType::Screen)), nullptr);
    // The replaced screen's node stays under its layer, merely inactive, so it can be used again.
    EXPECT_FALSE(Layer(ViewType::Screen).Transform().Find("ScreenA")->ActiveSelf());
    // Its show options are not applied: the close set the dimmer off and the HUD back.
    EXPECT_FALSE(BlurShown());
    EXPECT_EQ(Layer(ViewType::Hud).SortingOrder(), 10);
}

TEST_F(WindowManager, ReopeningTheRegisteredClassInitialisesAndShowsItAgain) {
    OpenNow<ScreenAController>();
    auto* controller = manager->OpenControllerOf(ViewType::Screen);
    auto* view = dynamic_cast<ScreenAController*>(controller)->View();
    // Clears the blur by hand, so that finding DimmerOnly further down proves that reopening
    // applied the show options again and did not just leave them standing.
    blur->ApplyOption(BlurOption::None, 0, true);
    journal.Take();

    // Bound afresh: released before it is initialised again, so it hears its view once.
    bool shown = false;
    windows->Open<ScreenAController>([&] { shown = true; });
    Layer(ViewType::Screen).Transform().Find("ScreenA/Close")->GetComponent<engine::Button>()->OnClick.Invoke();
    // One click gives one "close clicked" line. Had the controller been initialised again without
    // a release, it would be bound twice and the line would appear twice.
    EXPECT_EQ(journal.Take(), (Lines{"screen A: release", "screen A: initialize", "screen A: show",
                                     "screen A: close clicked"}));
    EXPECT_TRUE(shown);
    EXPECT_EQ(blur->CurrentOption(), BlurOption::DimmerOnly);
    EXPECT_EQ(manager->OpenControllerOf(ViewType::Screen), controller);

    // Closed and opened again: the same controller, the same view instance, its placement kept.
    windows->Close(ViewType::Screen);
    windows->Open<ScreenAController>();
    EXPECT_EQ(manager->OpenControllerOf(ViewType::Screen), controller);
    EXPECT_EQ(dynamic_cast<ScreenAController*>(controller)->View(), view);
    EXPECT_EQ(views->ViewCount(), 1u);
    EXPECT_EQ(view->Transform().AnchoredPosition(), glm::vec2(5.0f, 7.0f));
    // The view must still hang directly under the screen layer; comparing the addresses of the
    // transforms shows it is that very layer and not an equal one.
    EXPECT_EQ(&view->RootNode().Parent()->GetComponent<cardroom::ui::Layer>()->Transform(),
              &Layer(ViewType::Screen).Transform());
}

// The button is clicked three times, while open, while closed and after reopening, but the journal
// holds two clicks. The middle one goes unheard because closing released the controller.
TEST_F(WindowManager, ControllerHearsItsViewOnlyWhileItIsOpen) {
    OpenNow<ScreenAController>();
    auto& button = *Layer(ViewType::Screen).Transform().Find("ScreenA/Close")->GetComponent<engine::Button>();
    journal.Take();
    button.OnClick.Invoke();
    windows->Close(ViewType::Screen);
    button.OnClick.Invoke();
    windows->Open<ScreenAController>();
    button.OnClick.Invoke();
    EXPECT_EQ(journal.Take(), (Lines{"screen A: close clicked", "screen A: release", "screen A: initialize",
                                     "screen A: show", "screen A: close clicked"}));
}

TEST_F(WindowManager, ViewWithoutAnimatorOpensAndClosesWithinTheCall) {
    // A first round of opening and closing whose lines are dropped, so that the calls measured
    // below start with a pop-up that has been opened before.
    OpenNow<InstantPopupController>();
    windows->Close(ViewType::Popup);
    journal.Take();

    Lines order;
    windows->Open<InstantPopupController>([&] { order.push_back("opened"); });
    // Checked straight after the call, with no frame in between: without an animation to wait for,
    // the callback has to run inside Open, and likewise inside Close.
    EXPECT_EQ(order, (Lines{"opened"}));
    windows->Close(ViewType::Popup, [&] { order.push_back("closed"); });
    EXPECT_EQ(order, (Lines{"opened", "closed"}));
    // An empty queue: the hide sound, and nothing else is shown.
    EXPECT_EQ(journal.Take(),
              (Lines{"instant pop-up: initialize", "sound: show pop-up", "instant pop-up: show",
                     "sound: hide pop-up", "instant pop-up: release"}));
    EXPECT_EQ(manager->OpenControllerOf(ViewType::Popup), nullptr);
    EXPECT_FALSE(ViewNode("InstantPopup")->ActiveSelf());
}

TEST_F(WindowManager, PopupOpenedWhileTheLastOneSlidesOutKeepsTheQueuedOneWaiting) {
    OpenNow<PopupAController>();
    OpenNow<PopupBController>();
    RunFor(0.5);
    windows->Close(ViewType::Popup);
    // A sliding out, B next in line: C comes in between and is shown at once.
    OpenNow<InstantPopupController>();
    // A's hide ends in this quarter of a second. That would normally bring up B, but another
    // pop-up is open by now, so B has to stay in the queue.
    RunFor(0.25);
    EXPECT_NE(dynamic_cast<InstantPopupController*>(manager->OpenControllerOf(ViewType::Popup)), nullptr);
    EXPECT_EQ(manager->QueuedPopupCount(), 1u);

    // Closing the pop-up that came in between hands the turn to B within the call, as that pop-up
    // has no animation to wait for.
    windows->Close(ViewType::Popup);
    EXPECT_NE(dynamic_cast<PopupBController*>(manager->OpenControllerOf(ViewType::Popup)), nullptr);
    EXPECT_EQ(manager->QueuedPopupCount(), 0u);
}

TEST_F(WindowManager, DisposingEndsEveryControllerOnce) {
    OpenNow<ScreenAController>();
    windows->Close(ViewType::Screen);
    OpenNow<ScreenAController>();
    OpenNow<HudController>();
    windows->Close(ViewType::Hud);
    journal.Take();

    manager->Dispose();
    // The screen is open again after an earlier close: it is released too. The HUD was released already.
    EXPECT_EQ(journal.Take(), (Lines{"screen A: dispose", "screen A: release", "hud: dispose"}));
    EXPECT_EQ(manager->OpenControllerOf(ViewType::Screen), nullptr);
    // Disposing the scene context afterwards must add no lines, or a controller would have been
    // ended twice.
    sceneContext.Dispose();
    EXPECT_EQ(journal.Take(), Lines{});
}

TEST_F(WindowManager, ContractViolationsFailWithTheirMessages) {
    try {
        // FAIL is reached only if no exception is thrown. The try block stands in for EXPECT_THROW
        // because the message is compared as well as the type.
        windows->Open<UnlistedController>();
        FAIL() << "an unlisted controller opened";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), "There is no view path for given " +
                                                 ui::ControllerTypeKey<UnlistedController>() + " type.");
    }
    try {
        layers->GetLayer(ViewType::Notification);
        FAIL() << "a layer was found for a type without one";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "There is no Layer configured for Notification");
    }
    // No panel has been opened in this test, and closing a type with nothing open is an error, not
    // a silent no-op.
    EXPECT_THROW(windows->Close(ViewType::Panel), std::out_of_range);
    EXPECT_THROW(blur->ApplyOption(static_cast<BlurOption>(4), 3, true), std::out_of_range);

    OpenNow<PopupAController>();
    EXPECT_THROW(windows->Open<WrongViewController>(), std::invalid_argument);
}
