/*
 * Runs the demo card scene on a headless backend and judges it by rendered pixels, injected taps
 * and elapsed virtual time. The fixture's world is shared by the backend, which draws it and feeds
 * it input, and by the scene, which moves the cards. Pixel tests project a world point through the
 * main camera, read the captured colour there and sort it by simple channel thresholds. Animation
 * tests tap or toggle first and then run frames, because the scene moves on when its update is
 * called. The last test builds its own world at 4:3.
 */
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/backends/demo/DemoScene.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {
namespace {

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("CARDROOM_SOURCE_DIR");
    // The environment variable wins over the compile-time path of the same name. An empty variable
    // still counts as set and gives an empty path.
    return dir != nullptr ? dir : CARDROOM_SOURCE_DIR;
}

struct Rgb {
    int r, g, b;
};

class DemoScreens : public ::testing::Test {
protected:
    explicit DemoScreens() : backend(world), scene(world, backend.Textures(), SourceDir() / "assets/demo") {}

    Rgb PixelAtWorld(const std::vector<std::uint8_t>& pixels, glm::vec3 point) {
        const glm::vec2 screen = world.MainCamera()->WorldToScreenPoint(point);
        const int x = static_cast<int>(screen.x);
        // The camera's screen y grows upwards while captured rows start at the top, so y 0 becomes
        // the last row.
        const int y = backend.ScreenSize().y - 1 - static_cast<int>(screen.y);
        // Four bytes per pixel, row after row. The index is not range-checked, so the point must
        // project onto the screen.
        const std::size_t i = (static_cast<std::size_t>(y) * backend.ScreenSize().x + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // A light face cannot pass: a channel sum above 690 leaves each channel at least 180, over the
    // red limit of 120.
    static bool IsCardBack(Rgb c) { return c.b > 120 && c.r < 120; }
    static bool IsFelt(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 20; }

    // Time here is counted in frames, not measured: 70 frames advance the scene by about 1.17
    // seconds however fast the machine is.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            backend.PollEvents();
            scene.Update(1.0f / 60.0f);
            backend.Render();
        }
    }

    // Declaration order is construction order: the backend takes the world, and the scene takes
    // the world and the backend's textures. Destruction runs the other way round.
    World world;
    HeadlessBackend backend;
    DemoScene scene;
};

TEST_F(DemoScreens, ShowBacksFacesAndTheHalfTurnAsANarrowedCard) {
    const auto pixels = backend.CapturePixels();
    ASSERT_FALSE(pixels.empty());
    const auto& cards = scene.Cards();
    // The card at 0 shows its back, the one at 60 a back half as wide, the one at 90 nothing, and the ones at
    // 120 and 180 their (light) faces.
    const glm::vec3 backCentreOffset{0.0f, 0.6f, 0.0f};
    EXPECT_TRUE(IsCardBack(PixelAtWorld(pixels, cards[0]->Position() + glm::vec3(0.7f, 0.6f, 0.0f))));
    EXPECT_TRUE(IsCardBack(PixelAtWorld(pixels, cards[1]->Position() + glm::vec3(0.35f, 0.6f, 0.0f))));
    // At 60 degrees the width shrinks by cos 60 = 0.5, so the offset of 0.7 that hits the first
    // card's back now falls beside this card, on the felt.
    EXPECT_TRUE(IsFelt(PixelAtWorld(pixels, cards[1]->Position() + glm::vec3(0.7f, 0.6f, 0.0f))));
    EXPECT_TRUE(IsFelt(PixelAtWorld(pixels, cards[2]->Position() + backCentreOffset)));
    const Rgb face = PixelAtWorld(pixels, cards[4]->Position() + glm::vec3(0.6f, 1.0f, 0.0f));
    EXPECT_GT(face.r + face.g + face.b, 690);
    EXPECT_TRUE(backend.SaveScreenshot((std::filesystem::current_path() / "demo_headless.png").string()));
}

TEST_F(DemoScreens, TheButtonTurnsTheCardsOverAndTheToggleTurnsThemFaceUp) {
    ASSERT_TRUE(backend.InjectTapOn(scene.TurnButton().GetNode()));
    Frames(2);
    EXPECT_TRUE(scene.IsAnimating());
    // With the two frames above this makes 72 frames or 1.2 seconds, longer than the one second a
    // half turn takes.
    Frames(70);
    EXPECT_FALSE(scene.IsAnimating());
    EXPECT_TRUE(IsCardBack(
        PixelAtWorld(backend.CapturePixels(), scene.Cards()[5]->Position() + glm::vec3(0.2f, 0.6f, 0.0f))));

    // Half-way through turning face up, every card is a narrowed quad.
    scene.FacesToggle().SetIsOn(true);
    Frames(20);
    EXPECT_TRUE(
        backend.SaveScreenshot((std::filesystem::current_path() / "demo_headless_turning.png").string()));
    Frames(50);
    const auto pixels = backend.CapturePixels();
    const Rgb face = PixelAtWorld(pixels, scene.Cards()[0]->Position() + glm::vec3(0.6f, 1.0f, 0.0f));
    EXPECT_GT(face.r + face.g + face.b, 690);

    // A tap on a card reaches it through the canvas, which has no raycast target there.
    ASSERT_TRUE(backend.InjectTapOn(*scene.Cards()[0]));
    Frames(1);
    EXPECT_EQ(scene.CardTaps(), 1);
}

TEST_F(DemoScreens, RunOnTheFrameLoopWithTheVirtualClockOfTheHeadlessBackend) {
    MainThreadDispatcher dispatcher;
    FrameLoop loop(backend, dispatcher, backend.Clock());
    // The loop supplies the time step here, instead of the fixed sixtieth of a second that Frames
    // uses.
    Subscription update = loop.OnUpdate([this](float delta) { scene.Update(delta); });
    int clicks = 0;
    scene.TurnButton().OnClick.AddListener([&] { ++clicks; });

    ASSERT_TRUE(backend.InjectTapOn(scene.TurnButton().GetNode()));
    loop.RunFrame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(world.Input().WasPrimaryButtonPressedThisFrame());
    // The two-second limit makes an animation that never ends fail the test instead of hanging it.
    EXPECT_TRUE(loop.RunUntil([this] { return !scene.IsAnimating(); }, Seconds(2.0)));
    // 180 degrees at 180 degrees a second, on virtual time.
    EXPECT_NEAR(loop.Time().count(), 1.0, 0.05);
}

class DemoScreensFourThree : public ::testing::Test {};

TEST_F(DemoScreensFourThree, KeepTheCanvasCornersOnANarrowerScreen) {
    World world;
    HeadlessBackendOptions options;
    options.width = 1440;
    options.height = 1080;
    HeadlessBackend backend(world, options);
    DemoScene scene(world, backend.Textures(), SourceDir() / "assets/demo");
    // No frame has been rendered yet, so the layout is run by hand before the corners are read.
    world.UpdateLayout();
    const auto corners = scene.EnglishText().Rect().WorldCorners();
    // Corner 1 is the upper left one, with y counted from the bottom: 60 in from the left and 50
    // down from 1080.
    EXPECT_FLOAT_EQ(corners[1].x, 60.0f);
    EXPECT_FLOAT_EQ(corners[1].y, 1080.0f - 50.0f);
    EXPECT_TRUE(backend.SaveScreenshot((std::filesystem::current_path() / "demo_headless_4x3.png").string()));
}

} // namespace
} // namespace cardroom::engine
