/*
 * Drives buttons, toggles and a scroll view on one canvas with injected pointer input and checks
 * their state, colours and notifications. Input waits in the backend and reaches the controls only
 * when a frame is stepped, so each injection is followed by a step before anything is checked.
 * Points are in screen units with y growing upwards, and a panel at the canvas origin is centred
 * on (960, 540).
 */
#include <gtest/gtest.h>

#include "unit/engine/scenegraph/SceneFixture.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Toggle.h"

namespace cardroom::engine {
namespace {

class Controls : public scenetest::SceneFixture {
protected:
    Controls() : canvas(MakeCanvas("Canvas", 0)) {}

    void Tap(glm::vec2 point) {
        backend->InjectTap(point);
        Step();
    }

    Toggle& MakeToggle(Node& parent, const std::string& name, glm::vec2 position,
                       std::vector<std::string>& log) {
        Image& image = Panel(parent, name, position, {100, 100});
        auto& toggle = image.GetNode().AddComponent<Toggle>();
        // The listener copies the name but keeps a reference to the log, so the log must outlive
        // every later change of the toggle.
        toggle.OnValueChanged.AddListener([&log, name](bool on) { log.push_back(name + (on ? "+" : "-")); });
        return toggle;
    }

    Canvas& canvas;
};

TEST_F(Controls, AButtonClicksOnlyWhileInteractableAndDarkensWhilePressed) {
    Image& image = Panel(canvas.GetNode(), "Button", {0, 0}, {200, 100});
    auto& button = image.GetNode().AddComponent<Button>();
    int clicks = 0;
    button.OnClick.AddListener([&] { ++clicks; });

    backend->InjectPointerDown({960, 540});
    Step();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(image.Tint(), button.Colors().pressed);
    backend->InjectPointerUp({960, 540});
    Step();
    EXPECT_EQ(clicks, 1);
    // The pointer still rests on the button after the release, hence highlighted.
    EXPECT_EQ(image.Tint(), button.Colors().highlighted);

    button.SetInteractable(false);
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.Tint(), button.Colors().disabled);
}

TEST_F(Controls, TogglesNotifyUnlessToldNotAndAGroupKeepsOneOn) {
    std::vector<std::string> log;
    Toggle& sound = MakeToggle(canvas.GetNode(), "Sound", {-400, 0}, log);
    Node& check = sound.GetNode().CreateChild("Check");
    auto& checkImage = check.AddComponent<Image>();
    sound.SetGraphic(&checkImage);

    // Only the first call changes the value and writes "Sound+"; the repeat is silent, and the
    // third call turns the toggle off and hides its graphic without a line. The tap then turns it
    // on again, which gives the second "Sound+".
    sound.SetIsOn(true);
    sound.SetIsOn(true);
    sound.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(checkImage.Enabled());
    Tap({560, 540});
    EXPECT_TRUE(sound.IsOn());
    EXPECT_TRUE(checkImage.Enabled());
    EXPECT_EQ(log, (std::vector<std::string>{"Sound+", "Sound+"}));

    log.clear();
    auto& group = canvas.GetNode().AddComponent<ToggleGroup>();
    Toggle& english = MakeToggle(canvas.GetNode(), "English", {0, 0}, log);
    Toggle& russian = MakeToggle(canvas.GetNode(), "Russian", {200, 0}, log);
    english.SetGroup(&group);
    russian.SetGroup(&group);
    english.SetIsOn(true);
    // Russian sits 200 to the right of the centre: 960 + 200 = 1160. Its group turns English off,
    // and English's listener hears of it before Russian's does.
    Tap({1160, 540});
    EXPECT_EQ(log, (std::vector<std::string>{"English+", "English-", "Russian+"}));
    // The one that is on stays on when tapped again.
    Tap({1160, 540});
    EXPECT_TRUE(russian.IsOn());
    EXPECT_EQ(group.ActiveToggle(), &russian);
    group.SetAllowSwitchOff(true);
    Tap({1160, 540});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(Controls, AVerticalScrollViewMovesItsContentByDragsWithinItsBounds) {
    Image& view = Panel(canvas.GetNode(), "Scroll", {0, 0}, {400, 400});
    view.GetNode().AddComponent<RectMask2D>();
    auto& scroll = view.GetNode().AddComponent<ScrollRect>();
    Node& content = view.GetNode().CreateChild("Content");
    auto& contentRect = RectTransform::Of(content);
    // Stretched along the view's top edge with the pivot at its own top, the content has anchored
    // y 0 when its top shows and 1200 - 400 = 800 when its bottom does.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 1200});
    scroll.SetContent(&contentRect);
    // No frame has run yet, so the layout is brought up to date by hand before the position is
    // read.
    world.UpdateLayout();
    std::vector<float> positions;
    scroll.OnValueChanged.AddListener([&](float p) { positions.push_back(p); });

    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f);
    backend->InjectDrag({960, 500}, {960, 900}, 4);
    while (backend->HasPendingInput()) {
        Step();
    }
    // 400 of the 800 units the content can move.
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_FALSE(positions.empty());

    scroll.SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(contentRect.AnchoredPosition().y, 800.0f, 1e-3f);
    backend->InjectDrag({960, 300}, {960, 700}, 2);
    while (backend->HasPendingInput()) {
        Step();
    }
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.0f, 1e-4f);
    // 900 down is more than the 800 the content can travel, so it stops at the top.
    backend->InjectDrag({960, 700}, {960, -200}, 2);
    while (backend->HasPendingInput()) {
        Step();
    }
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-4f);
    EXPECT_NEAR(contentRect.AnchoredPosition().y, 0.0f, 1e-3f);
}

} // namespace
} // namespace cardroom::engine
