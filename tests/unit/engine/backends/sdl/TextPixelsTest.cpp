#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {
namespace {

// The text's pixels: the smallest box around everything that is not the black background, row by row.
std::vector<std::uint8_t> Ink(const std::vector<std::uint8_t>& pixels, int width, int top, int bottom) {
    int left = width;
    int right = -1;
    int first = bottom;
    int last = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixels[(static_cast<std::size_t>(y) * width + x) * 4] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                first = std::min(first, y);
                last = std::max(last, y);
            }
        }
    }
    std::vector<std::uint8_t> ink;
    for (int y = first; y <= last; ++y) {
        for (int x = left; x <= right; ++x) {
            ink.push_back(pixels[(static_cast<std::size_t>(y) * width + x) * 4]);
        }
        ink.push_back(0xFF); // row end
    }
    return ink;
}

// A text laid out at fractional screen positions (centred, canvas scale 768/1080) is drawn with exactly the
// pixels of the same text placed on whole pixels: no glyph column doubled or dropped.
TEST(TextPixels, ATextAtAFractionalPositionIsDrawnWithTheSamePixelsAsOnWholePixels) {
    World world;
    HeadlessBackendOptions options;
    options.width = 1024;
    options.height = 768;
    HeadlessBackend backend(world, options);
    Node& root = world.CreateNode("Layer");
    root.AddComponent<Canvas>();
    const std::string word = "Войдите, чтобы играть";
    auto place = [&](const std::string& name, glm::vec2 position, TextAnchor alignment) {
        Node& node = root.CreateChild(name);
        auto& rect = RectTransform::Of(node);
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta({1000, 120});
        rect.SetAnchoredPosition(position);
        auto& text = node.AddComponent<Text>();
        text.SetText(word);
        text.SetFontSize(60);
        text.SetColor({1, 1, 1, 1});
        text.SetAlignment(alignment);
    };
    // Upper left at the canvas origin: whole pixels. Centred, 0.3 and 0.45 pixels off: fractional.
    place("Whole", {0, 0}, TextAnchor::UpperLeft);
    place("Centred", {13.7f, -300.4f}, TextAnchor::UpperCenter);
    place("Shifted", {20.6f, -600.63f}, TextAnchor::UpperCenter);
    backend.Render();
    const auto pixels = backend.CapturePixels();
    ASSERT_EQ(pixels.size(), 1024u * 768u * 4u);

    const auto whole = Ink(pixels, 1024, 0, 150);
    ASSERT_GT(whole.size(), 1000u);
    EXPECT_EQ(Ink(pixels, 1024, 180, 380), whole);
    EXPECT_EQ(Ink(pixels, 1024, 400, 768), whole);
}

} // namespace
} // namespace cardroom::engine
