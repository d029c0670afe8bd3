// A frame that redraws only where it changed must look exactly like the same frame drawn whole: two windows
// go through the same changes, one drawn in parts, one drawn whole, and their pixels are compared after each.
// The windows are SDL's offscreen ones with its OpenGL renderer, on Mesa's CPU rasteriser as under Xvfb.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlGraphics.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/Rotation.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {
namespace {

std::filesystem::path DemoAssets() {
    return std::filesystem::path(CARDROOM_SOURCE_DIR) / "assets/demo";
}

// Both anchors sit at the parent's centre, so the position is an offset from there and the size
// delta is the full size. Callers that want a stretched node override the anchors afterwards.
Node& UiNode(Node& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
    Node& node = parent.CreateChild(name);
    auto& rect = RectTransform::Of(node);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return node;
}

// A table: an opaque felt, cards (one turned), a HUD with texts, a clipped list and a dimmer.
struct Table {
    // Builds the same scene for both drawing modes. The flag must reach nothing but the graphics
    // setting: if content depended on it, the pixel comparison would compare two different
    // pictures.
    explicit Table(bool partial) {
        SdlBackendOptions options;
        options.width = 640;
        options.height = 360;
        // A fixed size keeps the two captures equally long, and the comparison relies on rows of
        // 640 pixels.
        options.resizable = false;
        backend = std::make_unique<SdlBackend>(world, options);
        backend->Graphics().SetPartialRedraw(partial);
        Node& camera = world.CreateNode("Main Camera");
        camera.SetPosition({0, 0, -10});
        camera.AddComponent<Camera>();

        Node& under = world.CreateNode("Felt");
        auto& feltCanvas = under.AddComponent<Canvas>();
        // The layers are spaced by sorting order: felt at -100, cards from 0 to 5, HUD at 10,
        // dimmer at 20. A card sent to -1 later therefore still lies above the felt.
        feltCanvas.SetSortingOrder(-100);
        feltCanvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        std::vector<std::uint8_t> felt(16 * 9 * 4);
        for (std::size_t i = 0; i < felt.size(); i += 4) {
            felt[i] = 20;
            // Green cycles through 80, 89, 98, 107 and 116. A row has 16 pixels, one more than a
            // multiple of 5, so each row starts one step further and the pattern runs diagonally.
            // A patch of felt redrawn at the wrong place would thus tend to show up as a
            // difference.
            felt[i + 1] = static_cast<std::uint8_t>(80 + 9 * ((i / 4) % 5));
            felt[i + 2] = 40;
            felt[i + 3] = 255;
        }
        Node& feltNode = UiNode(under, "Picture", {0, 0}, {0, 0});
        // Anchors on opposite corners with a zero size delta stretch the picture over its whole
        // canvas.
        RectTransform::Of(feltNode).SetAnchors({0, 0}, {1, 1});
        feltNode.AddComponent<Image>().SetSprite(Sprite::FromTexture(backend->Textures().FromPixels(16, 9, felt)));

        const Sprite back = Sprite::FromTexture(backend->Textures().Load((DemoAssets() / "card_back.png").string()));
        const Sprite face = Sprite::FromTexture(backend->Textures().Load((DemoAssets() / "card_AS.png").string()));
        for (int i = 0; i < 6; ++i) {
            Node& card = world.CreateNode("Card" + std::to_string(i));
            card.SetLocalScale({0.3f, 0.3f, 1.0f});
            // The cards stand 1.7 apart from x = -5 to 3.5, and their heights repeat as 0, 0.3,
            // 0.6, so a change to one can touch the area of its neighbours.
            card.SetLocalPosition({-5.0f + 1.7f * static_cast<float>(i), 0.3f * static_cast<float>(i % 3), 0});
            card.AddComponent<SpriteRenderer>(i % 2 == 0 ? back : face).SetSortingOrder(i);
            cards.push_back(&card);
        }
        // A turned and tilted card does not fill the upright box around it, so the redrawn area
        // has to be worked out from its transformed shape.
        cards[3]->SetLocalRotation(EulerToQuat({0.0f, 30.0f, 12.0f}));

        Node& hud = world.CreateNode("Hud");
        hud.AddComponent<Canvas>().SetSortingOrder(10);
        // A translucent picture over the cards: it covers parts, but hides nothing below it.
        std::vector<std::uint8_t> glass(8 * 8 * 4);
        for (std::size_t i = 0; i < glass.size(); i += 4) {
            glass[i] = 200;
            glass[i + 1] = 220;
            glass[i + 2] = 255;
            // An alpha of 90 out of 255 lets about two thirds of what lies below show through, so
            // a card moving under the glass changes the blended pixels too.
            glass[i + 3] = 90;
        }
        UiNode(hud, "Glass", {-300, 0}, {500, 300})
            .AddComponent<Image>()
            .SetSprite(Sprite::FromTexture(backend->Textures().FromPixels(8, 8, glass)));
        score = &UiNode(hud, "Score", {-700, 450}, {400, 60}).AddComponent<Text>();
        score->SetText("Gold 1200");
        Node& list = UiNode(hud, "List", {650, 0}, {400, 300});
        list.AddComponent<Image>().SetColor({0, 0, 0, 0.4f});
        list.AddComponent<RectMask2D>();
        // The eight rows span 585 units, from 260 down to -265 plus a row's height, but the list
        // is 300 high. The mask therefore always cuts some of them off, before and after
        // scrolling.
        rows = &UiNode(list, "Rows", {0, 0}, {380, 600});
        for (int i = 0; i < 8; ++i) {
            Node& row = UiNode(*rows, "Row" + std::to_string(i), {0, 260.0f - 75.0f * i}, {360, 60});
            row.AddComponent<Image>().SetColor({0.2f, 0.3f, 0.6f, 1});
            UiNode(row, "Label", {0, 0}, {340, 50}).AddComponent<Text>().SetText("Row " + std::to_string(i));
        }
        Node& dim = world.CreateNode("Dimmer");
        dim.AddComponent<Canvas>().SetSortingOrder(20);
        Node& shade = UiNode(dim, "Shade", {0, 0}, {0, 0});
        RectTransform::Of(shade).SetAnchors({0, 0}, {1, 1});
        dimmer = &shade.AddComponent<Image>();
        // Starts fully transparent: it covers the screen but changes no pixel until a test raises
        // its alpha.
        dimmer->SetColor({0, 0, 0, 0});
    }

    // A frame, and what it left in the window's back buffer.
    std::vector<std::uint8_t> Capture() {
        // Taking a capture runs a real frame, so it also updates what LastFrameDrawn reports.
        // Apply changes before the call and read the statistics after it.
        backend->PollEvents();
        backend->Render();
        return backend->Graphics().ReadPixels(backend->ScreenSize());
    }

    // Declared before the backend, which is built on it, so the world outlives the backend on
    // destruction. The raw pointers below refer to nodes and components in this world and must not
    // be used after the table is gone.
    World world;
    std::unique_ptr<SdlBackend> backend;
    std::vector<Node*> cards;
    Text* score = nullptr;
    Node* rows = nullptr;
    Image* dimmer = nullptr;
};

// How many pixels differ, and where the first one is.
std::string Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width) {
    if (a.size() != b.size()) {
        return "sizes differ";
    }
    std::size_t count = 0;
    // A start value beyond any pixel index means no difference has been found.
    std::size_t first = a.size();
    for (std::size_t i = 0; i < a.size(); i += 4) {
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3]) {
            // The counter goes up for each differing pixel, but the index is stored just for the
            // first, when the count was still 0.
            first = count++ == 0 ? i / 4 : first;
        }
    }
    std::string values;
    if (first < a.size() / 4) {
        for (int k = 0; k < 4; ++k) {
            // Each channel is printed as first buffer/second buffer, which in the test below reads
            // as drawn in parts/drawn whole.
            values += " " + std::to_string(a[first * 4 + k]) + "/" + std::to_string(b[first * 4 + k]);
        }
    }
    // The pixel index is split by the row width: index 1290 at width 640 is reported as (10, 2).
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % width) + ", " +
           std::to_string(first / width) + "):" + values;
}

// Windows without a display, on OpenGL (the renderer that redraws in parts), for the tests of this file.
class PartialRedraw : public ::testing::Test {
protected:
    void SetUp() override {
        // Both variables must be set before the first Table is made, since SDL chooses its drivers
        // from them when the window and renderer are created.
        Keep("SDL_VIDEODRIVER", "offscreen");
        Keep("SDL_RENDER_DRIVER", "opengl");
        try {
            probe = std::make_unique<Table>(true);
        } catch (const std::exception& e) {
            // A skip in SetUp leaves out the test body, but TearDown still runs and puts the
            // environment back.
            GTEST_SKIP() << "no OpenGL window here: " << e.what();
        }
        // Drawing in parts builds on the pixels of the previous frame. Where the renderer does not
        // keep them, the expectations about partial frames cannot hold, so the test is skipped
        // rather than failed.
        if (!probe->backend->Graphics().KeepsFrame()) {
            GTEST_SKIP() << "this OpenGL (" << probe->backend->RendererName()
                         << ") is not a CPU rasteriser that keeps its frame";
        }
    }
    void TearDown() override {
        // The window goes first, while the driver settings it was created under are still in
        // place.
        probe.reset();
        // Values are restored in the order they were saved, so a name must be passed to Keep once
        // per test. A second save would hold the replaced value and be written back last.
        for (const auto& [name, value] : _saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                // A variable that was not set before is removed, which is not the same as setting
                // it to an empty string.
                unsetenv(name.c_str());
            }
        }
    }
    void Keep(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid afterwards.
        _saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value, 1);
    }

    std::unique_ptr<Table> probe;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST_F(PartialRedraw, EveryFrameDrawnInPartsLooksExactlyLikeTheSameFrameDrawnWhole) {
    Table& parts = *probe;
    // The reference window lives beside the probe, which serves as the partly drawn one.
    Table whole(false);
    struct Change {
        const char* what;
        std::function<void(Table&)> apply;
        // Frames drawn between the change and the capture.
        int framesBefore = 0;
    };
    // The changes build on each other: nothing is reset between them. The hidden card 4 is shown
    // again later, and card 2 leaves the screen before it comes back, so moving or removing an
    // entry alters what the following ones test.
    const std::vector<Change> changes = {
        {"nothing", [](Table&) {}},
        {"a card moves a little", [](Table& t) { t.cards[1]->SetLocalPosition({-3.2f, 0.5f, 0}); }},
        {"a card moves under the translucent picture", [](Table& t) { t.cards[2]->SetLocalPosition({-2.0f, -0.4f, 0}); }},
        {"a card moves far, over others",
         [](Table& t) { t.cards[0]->SetLocalPosition({1.0f, -0.2f, 0}); }},
        {"the turned card turns on", [](Table& t) { t.cards[3]->SetLocalRotation(EulerToQuat({0, 75, -8})); }},
        {"a card is hidden", [](Table& t) { t.cards[4]->SetActive(false); }},
        {"a card goes under the others", [](Table& t) { t.cards[5]->GetComponent<SpriteRenderer>()->SetSortingOrder(-1); }},
        {"the text changes to a shorter one", [](Table& t) { t.score->SetText("Gold 9"); }},
        {"the clipped list scrolls", [](Table& t) { RectTransform::Of(*t.rows).SetAnchoredPosition({0, 70}); }},
        {"a card leaves the screen", [](Table& t) { t.cards[2]->SetLocalPosition({40.0f, 0, 0}); }},
        {"several changes over several frames",
         [](Table& t) {
             t.cards[1]->SetLocalPosition({2.5f, -1.5f, 0});
             t.cards[4]->SetActive(true);
             t.score->SetText("Gold 123456");
         },
         3},
        {"the dimmer fades in", [](Table& t) { t.dimmer->SetColor({0, 0, 0, 0.5f}); }},
        {"the dimmer goes", [](Table& t) { t.dimmer->SetColor({0, 0, 0, 0}); }},
        {"a card comes back from off the screen", [](Table& t) { t.cards[2]->SetLocalPosition({-1.0f, 1.0f, 0}); }},
        {"the background colour changes",
         [](Table& t) { t.backend->Graphics().SetBackgroundColor({0.1f, 0.0f, 0.2f, 1.0f}); }},
    };
    int drawnInParts = 0;
    for (const Change& change : changes) {
        for (Table* table : {&parts, &whole}) {
            change.apply(*table);
            // With framesBefore at 3, three frames run before the captured fourth. The change is
            // drawn in the first of them, so the capture checks that the kept picture is still
            // right some frames later.
            for (int i = 0; i < change.framesBefore; ++i) {
                table->backend->PollEvents();
                table->backend->Render();
            }
        }
        const auto inParts = parts.Capture();
        const auto asWhole = whole.Capture();
        ASSERT_FALSE(inParts.empty());
        // The buffers are compared to a bool first, so a failure prints the short Difference text
        // and not two dumps of 921,600 bytes each.
        EXPECT_EQ(inParts == asWhole, true) << change.what << ": " << Difference(inParts, asWhole, 640);
        // Guards the reference: if this window also drew in parts, both could share the same
        // mistake and still match.
        EXPECT_TRUE(whole.backend->Graphics().LastFrameDrawn().whole);
        // Equal pixels alone would also pass if the partial window quietly drew each frame whole.
        // The count rules that out by asking for at least 8 partial frames among the 15 changes.
        drawnInParts += parts.backend->Graphics().LastFrameDrawn().whole ? 0 : 1;
    }
    // Most changes touch a small part of the screen: those frames really were drawn in parts.
    EXPECT_GE(drawnInParts, 8);
}

TEST_F(PartialRedraw, AFrameDrawsOnlyAroundWhatChangedAndNothingWhenNothingDid) {
    Table& table = *probe;
    table.Capture();
    // The first frame has no earlier picture to build on, so it has to be drawn whole.
    EXPECT_TRUE(table.backend->Graphics().LastFrameDrawn().whole);

    // An unchanged picture is not drawn again.
    table.Capture();
    // Still true because an unchanged frame leaves the record of the last real drawing as it was.
    EXPECT_TRUE(table.backend->Graphics().LastFrameDrawn().whole);

    // A card of 22 x 30 pixels moved by 7: its old and new places, on 16-pixel tiles.
    table.cards[1]->SetLocalPosition(table.cards[1]->LocalPosition() + glm::vec3(0.2f, 0, 0));
    table.Capture();
    const auto& drawn = table.backend->Graphics().LastFrameDrawn();
    EXPECT_FALSE(drawn.whole);
    // The lower bound is the area swept by the card: 22 + 7 = 29 pixels wide and 30 high, or 870
    // pixels.
    EXPECT_GE(drawn.pixels, 29 * 30);
    // The upper bound is 4 x 4 tiles, or 4096 pixels. A span of 29 or 30 pixels touches at most
    // three 16-pixel tiles, so this leaves one spare tile each way.
    EXPECT_LE(drawn.pixels, 4 * 16 * 4 * 16);

    // A change over most of the screen is drawn whole.
    table.dimmer->SetColor({0, 0, 0, 0.3f});
    table.Capture();
    EXPECT_TRUE(table.backend->Graphics().LastFrameDrawn().whole);

    // So is the frame after the drawn picture was lost.
    table.backend->Graphics().InvalidateFrame();
    // Nothing in the scene has changed since the last capture, so the invalidation alone has to
    // cause this full redraw.
    table.Capture();
    EXPECT_TRUE(table.backend->Graphics().LastFrameDrawn().whole);
}

} // namespace
} // namespace cardroom::engine
