/*
 * Tests the small UI widgets on their own: switches, tabs, the progress bar, full-screen
 * backgrounds, text and array helpers, and event subscriptions. Widgets that need a scene are
 * built by hand on nodes of the fixture's world, given their parts and then started with Create.
 * The switch tests compare one shared log of look changes and notifications, so they check the
 * order of the two as well as their presence. The helpers at the end need no world and use plain
 * tests.
 */
#include <climits>
#include <cstdint>
#include <stdexcept>

#include "engine/canvas/Toggle.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "ui/Listen.h"
#include "ui/widgets/ArrayExtensions.h"
#include "ui/widgets/BaseTab.h"
#include "ui/widgets/BaseToggle.h"
#include "ui/widgets/FullScreenSprite.h"
#include "ui/widgets/FullScreenTexture.h"
#include "ui/widgets/ProgressImage.h"
#include "ui/widgets/TextUtils.h"

#include "UiFixture.h"

using namespace ui_test;
using Lines = std::vector<std::string>;

namespace {

// A switch that writes its looks and its notifications into one list.
class LookToggle final : public ui::BaseToggle {
public:
    // Must be set before the switch first updates its look, since UpdateView uses it unchecked.
    Lines* log = nullptr;

protected:
    void UpdateView(bool isOn) override { log->push_back(isOn ? "look on" : "look off"); }
};

class Widgets : public UiFixture {
protected:
    // The engine toggle goes onto the node before the widget that works with it, and the log is
    // set before Create. The log is captured by reference and must outlive any change of the
    // switch.
    LookToggle& MakeToggle(engine::Node& parent, Lines& log) {
        engine::Node& node = parent.CreateChild("Toggle");
        node.AddComponent<engine::Toggle>();
        auto& toggle = node.AddComponent<LookToggle>();
        toggle.log = &log;
        toggle.Create();
        toggle.ValueChanged().AddListener(
            [&log](bool on) { log.push_back(on ? "changed on" : "changed off"); });
        return toggle;
    }
};

} // namespace

TEST_F(Widgets, ToggleUpdatesItsLookBeforeItNotifies) {
    Lines log;
    LookToggle& toggle = MakeToggle(world.CreateNode("Settings"), log);
    toggle.SetValue(true);
    EXPECT_EQ(log, (Lines{"look on", "changed on"}));
    toggle.SetValue(true);
    EXPECT_EQ(log.size(), 2u) << "setting the value it has raises nothing";
    // The silent setter refreshes the look even when the value stays the same: true adds a second
    // "look on" and false adds "look off", with no "changed" line for either.
    toggle.SetValueWithoutNotify(true);
    toggle.SetValueWithoutNotify(false);
    EXPECT_EQ(log, (Lines{"look on", "changed on", "look on", "look off"}));
    EXPECT_FALSE(toggle.IsOn());
}

TEST_F(Widgets, TabShowsItsContentWhileItsSwitchIsOn) {
    Lines log;
    engine::Node& tabNode = world.CreateNode("GoldsTab");
    LookToggle& toggle = MakeToggle(tabNode, log);
    engine::Node& container = tabNode.CreateChild("Items");
    auto& tab = tabNode.AddComponent<ui::BaseTab>();
    tab.SetParts(&toggle, &container);
    tab.Create();

    // Enabling the container also turns the switch on, which is why SetValue(false) below is a
    // real change and hides the content.
    tab.SetContainerEnabled(true);
    EXPECT_TRUE(container.ActiveSelf());
    toggle.SetValue(false);
    EXPECT_FALSE(container.ActiveSelf());

    // On already: the content is shown again, the switch is left alone.
    toggle.SetValue(true);
    // Hides the content behind the tab's back, so that switch and container disagree; clearing the
    // log then proves that the switch is not touched.
    container.SetActive(false);
    log.clear();
    tab.ForceEnableContainer();
    EXPECT_TRUE(container.ActiveSelf());
    EXPECT_TRUE(log.empty());

    for (const char* name : {"a", "b", "c"}) {
        tab.AddItem(engine::RectTransform::Of(world.CreateNode(name)));
    }
    engine::RectTransform* item = nullptr;
    EXPECT_TRUE(tab.TryGetItem(2, item));
    EXPECT_EQ(item->GetNode().Parent(), &container);
    // With three items the valid indices are 0 to 2, so 3 fails and also resets the pointer, which
    // still held item "c" from the call before.
    EXPECT_FALSE(tab.TryGetItem(tab.ItemsCount(), item));
    EXPECT_EQ(item, nullptr);
    // The id is taken before the removal because the node is destroyed with its item; afterwards
    // it can only be looked up. Removing "b" moves "c" from index 2 to 1.
    const engine::Node::Id removed = tab.GetItemAtIndex(1).GetNode().GetId();
    tab.RemoveItemAtIndex(1);
    EXPECT_EQ(world.FindById(removed), nullptr);
    EXPECT_EQ(tab.ItemsCount(), 2u);
    EXPECT_EQ(tab.GetItemAtIndex(1).GetNode().Name(), "c");

    tab.SetActive(false);
    EXPECT_FALSE(tabNode.ActiveSelf());
    // ActiveSelf is the node's own flag, so the tab switches off the toggle's node itself and does
    // not rely on the inactive parent.
    EXPECT_FALSE(toggle.GetNode().ActiveSelf());
}

TEST_F(Widgets, DestroyedTabIgnoresItsSwitch) {
    Lines log;
    // The switch sits under a separate node so that it survives the tab. A listener left on it
    // would reach for the destroyed tab and its container when the value changes.
    LookToggle& toggle = MakeToggle(world.CreateNode("Toggles"), log);
    engine::Node& tabNode = world.CreateNode("Tab");
    engine::Node& container = tabNode.CreateChild("Items");
    auto& tab = tabNode.AddComponent<ui::BaseTab>();
    tab.SetParts(&toggle, &container);
    tab.Create();
    tabNode.Destroy();
    toggle.SetValue(true);
    EXPECT_EQ(log, (Lines{"look on", "changed on"}));
}

TEST_F(Widgets, ProgressBarWidthFollowsTheClampedAmount) {
    auto& bar = world.CreateNode("Experience").AddComponent<ui::ProgressImage>();
    bar.SetMaxSize({400.0f, 24.0f});
    const struct {
        float amount;
        float width;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 100.0f}, {1.0f, 400.0f}, {1.7f, 400.0f}, {-0.5f, 0.0f}};
    for (const auto& c : cases) {
        bar.SetFillAmount(c.amount);
        EXPECT_EQ(engine::RectTransform::Of(bar.GetNode()).SizeDelta(), glm::vec2(c.width, 24.0f))
            << c.amount;
        // The getter returns the clamped amount, so 1.7 reads back as 1.
        EXPECT_FLOAT_EQ(bar.GetFillAmount(), c.width / 400.0f);
    }
}

TEST_F(Widgets, BackgroundsCoverTheScreenByItsLongerSide) {
    engine::Node& cameraNode = world.CreateNode("Camera");
    cameraNode.SetPosition({0.0f, 0.0f, -10.0f});
    world.SetMainCamera(&cameraNode.AddComponent<engine::Camera>());
    // The camera always shows 10.8 units of height. A 3000 x 1000 picture (30 x 10 units) covers the height
    // unless the screen is wider than 30 units; a square texture of 1920 pixels (19.2 units) likewise.
    engine::Sprite sprite;
    sprite.rect = {0.0f, 0.0f, 3000.0f, 1000.0f};
    const struct {
        glm::vec2 screen;
        float spriteScale;
        float textureScale;
    } cases[] = {
        {{1920.0f, 1080.0f}, 1.08f, 1.0f},
        {{3840.0f, 1080.0f}, 38.4f / 30.0f, 2.0f},  // wider: grows with the width
        {{1080.0f, 1920.0f}, 1.08f, 10.8f / 19.2f}, // taller: follows the height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.x);
        // The screen size has to be set before Create, as the scale is worked out there and
        // checked without running a frame.
        world.SetScreenSize(c.screen);
        engine::Node& background = world.CreateNode("Background");
        background.AddComponent<engine::SpriteRenderer>(sprite);
        auto& cover = background.AddComponent<ui::FullScreenSprite>();
        cover.SetFrameLoop(loop);
        cover.Create();
        EXPECT_NEAR(background.LocalScale().x, c.spriteScale, 1e-4);
        EXPECT_NEAR(background.LocalScale().y, c.spriteScale, 1e-4);

        engine::Node& felt = world.CreateNode("Felt");
        // An uneven starting scale shows that x and y are multiplied by the cover factor, while z
        // is set to 1 whatever it was.
        felt.SetLocalScale({2.0f, 2.0f, 5.0f});
        auto& feltCover = felt.AddComponent<ui::FullScreenTexture>();
        feltCover.SetFrameLoop(loop);
        feltCover.Create();
        EXPECT_NEAR(felt.LocalScale().x, 2.0f * c.textureScale, 1e-4);
        EXPECT_NEAR(felt.LocalScale().y, 2.0f * c.textureScale, 1e-4);
        EXPECT_FLOAT_EQ(felt.LocalScale().z, 1.0f);

        RunFrames(1);
        EXPECT_EQ(background.GetComponent<ui::FullScreenSprite>(), nullptr) << "it acts once";
        EXPECT_EQ(felt.GetComponent<ui::FullScreenTexture>(), nullptr);
    }
}

TEST(TextUtils, NumberWithSpaceGroupsDigitsByThree) {
    // The negative cases keep the sign out of the grouping, so -999 gets no space after the minus.
    // INT64_MIN has no positive counterpart in 64 bits, so negating it as a signed number would
    // overflow.
    const struct {
        std::int64_t number;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1 000"},
        {1234567, "1 234 567"},
        {-999, "-999"},
        {-1000, "-1 000"},
        {INT64_MIN, "-9 223 372 036 854 775 808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::TextUtils::NumberWithSpace(c.number), c.text);
    }
}

TEST(ArrayExtensions, RemoveElementAtIndexKeepsTheOthersInOrder) {
    const std::vector<std::string> items{"gold", "crystal", "soon", "watch"};
    EXPECT_EQ(ui::ArrayExtensions::RemoveElementAtIndex(items, 0), (Lines{"crystal", "soon", "watch"}));
    EXPECT_EQ(ui::ArrayExtensions::RemoveElementAtIndex(items, 2), (Lines{"gold", "crystal", "watch"}));
    EXPECT_EQ(ui::ArrayExtensions::RemoveElementAtIndex(items, 3), (Lines{"gold", "crystal", "soon"}));
    // The helper returns a shortened copy and leaves its input at four items, which makes index 4
    // the first one out of range.
    EXPECT_EQ(items.size(), 4u);
    EXPECT_THROW(ui::ArrayExtensions::RemoveElementAtIndex(items, 4), std::out_of_range);
}

TEST(Listen, EndingTheHandleRemovesTheListener) {
    engine::Event<int> clicked;
    std::vector<int> heard;
    engine::DisposableGroup subscriptions;
    subscriptions += ui::Listen(clicked, [&](int value) { heard.push_back(value); });
    clicked.Invoke(1);
    subscriptions.Dispose();
    clicked.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    // The listener is gone from the event itself, not merely silent.
    EXPECT_EQ(clicked.ListenerCount(), 0u);
}
