/*
 * Checks canvas geometry by exact numbers, without opening a window: scaling, row layout, group
 * alpha, filled images and text wrapping. The layout tests build a small node tree in a World, run
 * UpdateLayout and read world corners, whose y grows upwards. The drawing tests pass the world to
 * a SceneRenderer and inspect the vertices in the DrawList, whose y grows downwards. The text test
 * calls the parser and the line breaker directly and needs no world.
 */
#include <gtest/gtest.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {
namespace {

// The size delta is added to the span between the anchors: with equal anchors it is the size
// itself, with anchors {0, 0} and {1, 1} a delta of zero fills the parent. The position is
// measured from the anchor to the pivot.
Node& Child(Node& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
            glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
    Node& node = parent.CreateChild(name);
    auto& rect = RectTransform::Of(node);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(anchoredPosition);
    return node;
}

TEST(CanvasScaling, TheReferenceHeightFillsTheScreenAndTheWidthFollowsTheAspect) {
    const struct {
        glm::vec2 screen;
        float scale;
        glm::vec2 canvasSize;
    } cases[] = {
        {{1920, 1080}, 1.0f, {1920, 1080}},       // 16:9 at the reference size
        {{1280, 720}, 2.0f / 3.0f, {1920, 1080}}, // 16:9 smaller
        {{1440, 1080}, 1.0f, {1440, 1080}},       // 4:3
        {{1024, 768}, 768.0f / 1080.0f, {1440, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
        World world;
        world.SetScreenSize(c.screen);
        Node& root = world.CreateNode("Layer");
        auto& canvas = root.AddComponent<Canvas>();
        // A corner badge 60 x 50 units in from the top-right corner, and a full-screen stretch.
        Node& badge = Child(root, "Badge", {1, 1}, {1, 1}, {1, 1}, {-60, -50}, {200, 100});
        Node& fill = Child(root, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        world.UpdateLayout();

        // The scale is the screen height over 1080, and the canvas width is the screen width
        // divided by it: 768 / 1080 is about 0.711, and 1024 / 0.711 gives 1440.
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(), c.scale);
        EXPECT_NEAR(canvas.Size().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvas.Size().y, c.canvasSize.y, 0.01f);
        const auto corners = RectTransform::Of(badge).WorldCorners();
        EXPECT_NEAR(corners[2].x, c.screen.x - 60.0f * c.scale, 0.01f);
        EXPECT_NEAR(corners[2].y, c.screen.y - 50.0f * c.scale, 0.01f);
        // Corner 0 is the lower left and corner 2 the upper right. The 60 unit inset and the 200
        // unit width add up to 260, so at 1280 x 720 this edge lies at 1280 - 173.3 = 1106.7.
        EXPECT_NEAR(corners[0].x, c.screen.x - 260.0f * c.scale, 0.01f);
        const auto full = RectTransform::Of(fill).WorldCorners();
        EXPECT_NEAR(full[0].x, 0.0f, 0.01f);
        EXPECT_NEAR(full[0].y, 0.0f, 0.01f);
        EXPECT_NEAR(full[2].x, c.screen.x, 0.01f);
        EXPECT_NEAR(full[2].y, c.screen.y, 0.01f);
        // One pixel inside the lower left corner must hit, and one pixel to the left of it must
        // miss.
        EXPECT_TRUE(RectTransform::Of(badge).ContainsScreenPoint({corners[0].x + 1.0f, corners[0].y + 1.0f}));
        EXPECT_FALSE(
            RectTransform::Of(badge).ContainsScreenPoint({corners[0].x - 1.0f, corners[0].y + 1.0f}));
    }
}

TEST(HorizontalLayout, LinesChildrenUpAndTheFitterSizesTheRowUntilSwitchedOff) {
    World world;
    Node& root = world.CreateNode("Layer");
    root.AddComponent<Canvas>();
    // The row starts 10 wide, far from the expected result, so the width check passes only if the
    // fitter really resizes it.
    Node& row = Child(root, "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 100});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.SetSpacing(20.0f);
    group.SetPadding({10.0f, 30.0f, 0.0f, 0.0f});
    auto& fitter = row.AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(FitMode::PreferredSize);
    Node& a = Child(row, "A", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    Node& b = Child(row, "B", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
    Node& hidden = Child(row, "Hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 80});
    // An inactive child takes no room. Counted in, it would add its 500 and another spacing of 20,
    // making the row 880 wide instead of 360.
    hidden.SetActive(false);
    world.UpdateLayout();

    EXPECT_FLOAT_EQ(RectTransform::Of(row).Size().x, 10 + 100 + 20 + 200 + 30);
    // Row's left edge at 960 - 180 = 780 on a 1920 x 1080 screen.
    EXPECT_FLOAT_EQ(RectTransform::Of(a).WorldCorners()[0].x, 790.0f);
    // Left edge 780, padding 10, first child 100 and spacing 20 add up to 910.
    EXPECT_FLOAT_EQ(RectTransform::Of(b).WorldCorners()[0].x, 910.0f);

    // While the fitter is on it sets the row's width, so it has to be off before a width set by
    // hand can last.
    fitter.SetEnabled(false);
    RectTransform::Of(row).SetSizeDelta({1000, 100});
    world.UpdateLayout();
    EXPECT_FLOAT_EQ(RectTransform::Of(row).Size().x, 1000.0f);
    // The group keeps working without the fitter: children still start at the left padding of the
    // wider row and are not centred in it.
    EXPECT_FLOAT_EQ(RectTransform::Of(a).WorldCorners()[0].x, 960.0f - 500.0f + 10.0f);
}

TEST(CanvasGroupAlpha, MultipliesDownTheTreeUnlessAGroupIgnoresItsParents) {
    World world;
    Node& root = world.CreateNode("Layer");
    root.AddComponent<Canvas>();
    root.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Node& panel = Child(root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto& image = panel.CreateChild("Icon").AddComponent<Image>();
    image.SetAlpha(0.8f);

    SceneRenderer renderer;
    DrawList list;
    renderer.Build(world, list);
    ASSERT_EQ(list.Vertices().size(), 4u);
    EXPECT_EQ(list.Vertices()[0].a, 51); // 0.5 x 0.5 x 0.8 of 255
    // The effective alpha covers the groups alone, 0.5 x 0.5. The image's own 0.8 comes in when
    // the vertices are made.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image.GetNode()), 0.25f);

    panel.GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    renderer.Build(world, list);
    // Without the root group's factor 0.5 x 0.8 x 255 = 102 remains. The same list is passed
    // again, and each build replaces its former content.
    EXPECT_EQ(list.Vertices()[0].a, 102);
    panel.GetComponent<CanvasGroup>()->SetAlpha(0.0f);
    renderer.Build(world, list);
    // A fully transparent group yields no vertices at all, rather than a quad with alpha 0.
    EXPECT_TRUE(list.Vertices().empty());
}

TEST(FilledImage, DrawsOnlyThePartTheFillAmountGives) {
    World world;
    Node& root = world.CreateNode("Layer");
    root.AddComponent<Canvas>();
    Node& bar = Child(root, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto& image = bar.AddComponent<Image>();
    image.SetType(ImageType::Filled);
    SceneRenderer renderer;
    DrawList list;
    // Rebuilds the list on each call, so vertex positions must be read after it to see the latest
    // image settings. An empty list counts as width 0.
    auto width = [&] {
        renderer.Build(world, list);
        return list.Vertices().empty() ? 0.0f : list.Vertices()[1].position.x - list.Vertices()[0].position.x;
    };

    image.SetFillAmount(0.25f);
    EXPECT_FLOAT_EQ(width(), 100.0f);
    // The bar is 400 wide and centred on 960, so it runs from 760 to 1160. Origin 0 keeps the left
    // quarter, while origin 1 below keeps the right one, starting at 1160 - 100 = 1060.
    EXPECT_FLOAT_EQ(list.Vertices()[0].position.x, 760.0f);
    image.SetFillOrigin(1);
    EXPECT_FLOAT_EQ(width(), 100.0f);
    EXPECT_FLOAT_EQ(list.Vertices()[0].position.x, 1060.0f);
    image.SetFillAmount(0.0f);
    EXPECT_FLOAT_EQ(width(), 0.0f);

    // A radial fill of three eighths from the top: the centre, then the outline from the top edge's middle
    // clockwise to the corner, the right edge's middle, and the bottom-right corner.
    image.SetFillMethod(FillMethod::Radial360);
    image.SetFillOrigin(2);
    image.SetFillAmount(0.375f);
    renderer.Build(world, list);
    // The centre and four outline points form a fan of three triangles, hence nine indices. Three
    // eighths ends exactly on the corner although the bar is 400 x 100, so the fractions follow a
    // square stretched to the rectangle and not true angles.
    ASSERT_EQ(list.Vertices().size(), 5u);
    EXPECT_EQ(list.Vertices()[1].position, glm::vec2(960.0f, 490.0f));
    EXPECT_EQ(list.Vertices()[4].position, glm::vec2(1160.0f, 590.0f));
    EXPECT_EQ(list.Indices().size(), 9u);
}

TEST(TextLayout, WrapsUtf8AtSpacesAndKeepsRichTextRunsOnOneBaseline) {
    const auto runs = ParseRichText("Козырь <color=#FF0000>черви ♥</color> <size=40>500</size> <bogus>",
                                    Color::White(), 20.0f);
    // The five runs are the plain start, the coloured part, the single space between the tags, the
    // large number and the tail. An unknown tag stays in the text as written.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Козырь ");
    EXPECT_EQ(runs[1].text, "черви ♥");
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[3].text, "500");
    EXPECT_EQ(runs[3].size, 40.0f);
    EXPECT_EQ(runs[4].text, " <bogus>");
    EXPECT_EQ(ParseRichText("a</color>b", Color::White(), 20.0f)[0].text, "a</color>b");

    // Without a measurer every character is 0.55 of the size wide: 11 units at size 20.
    const auto layout =
        LayoutText(ParseRichText("один два три", Color::White(), 20.0f), 100.0f, 1.0f, nullptr);
    // The first two words with their space are 8 characters or 88 units and fit into 100, while
    // all 12 would need 132. Widths count characters, not UTF-8 bytes, and the space at the break
    // is dropped.
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].segments[0].text, "один два");
    EXPECT_EQ(layout.lines[1].segments[0].text, "три");
    // A width of 0 turns wrapping off.
    const auto unwrapped = LayoutText(runs, 0.0f, 1.0f, nullptr);
    ASSERT_EQ(unwrapped.lines.size(), 1u);
    // The line takes its ascent from the tallest run, the one of size 40, so it exceeds that of
    // the first segment at size 20.
    EXPECT_GT(unwrapped.lines[0].ascent, unwrapped.lines[0].segments[0].ascent);
}

} // namespace
} // namespace cardroom::engine
