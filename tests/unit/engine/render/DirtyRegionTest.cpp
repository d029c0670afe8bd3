/*
 * Checks the bookkeeping that limits redrawing to the parts of the screen that changed. The first
 * test marks boxes in a region, asks for a limited number of rectangles and compares both pixel by
 * pixel: rectangles may cover too much but never too little. The second builds pairs of draw lists
 * from plain quads and probes single points to see whether the computed difference contains them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DirtyRegion.h"
#include "engine/render/DrawList.h"

namespace cardroom::engine {
namespace {

// Every pixel of the boxes, as a screen of flags.
std::vector<int> Coverage(const std::vector<ClipRect>& boxes, glm::ivec2 screen) {
    // Counts per pixel how many boxes cover it, row by row, so pixel (x, y) sits at y * width + x.
    // Boxes must already lie within the screen: nothing is clipped here, and one reaching past an
    // edge would land in another row or outside the vector.
    std::vector<int> covered(static_cast<std::size_t>(screen.x) * screen.y, 0);
    for (const ClipRect& b : boxes) {
        for (int y = b.y; y < b.y + b.height; ++y) {
            for (int x = b.x; x < b.x + b.width; ++x) {
                ++covered[static_cast<std::size_t>(y) * screen.x + x];
            }
        }
    }
    return covered;
}

TEST(DirtyRegion, RectanglesCoverEveryMarkedPixelWithinTheScreenInTheirCount) {
    const glm::ivec2 screen(200, 120);
    struct Case {
        const char* what;
        std::vector<ClipRect> boxes;
        std::size_t maxCount;
    };
    std::vector<ClipRect> scattered;
    // Fixed arithmetic instead of random numbers keeps the case repeatable. For i = 6 it gives x
    // 32, y 28, width 8 and height 11. The largest x and width, 189 + 11, and the largest y and
    // height, 109 + 11, just fit the 200 x 120 screen.
    for (int i = 0; i < 30; ++i) {
        scattered.push_back({(i * 37) % 190, (i * 23) % 110, 7 + i % 5, 5 + i % 7});
    }
    const std::vector<Case> cases = {
        {"one box", {{10, 10, 20, 20}}, 4},
        {"overlapping boxes", {{10, 10, 50, 20}, {30, 15, 50, 40}}, 8},
        {"boxes past the screen's edges", {{-20, -5, 40, 30}, {190, 100, 50, 50}}, 8},
        {"many scattered boxes, many rectangles", scattered, 200},
        {"many scattered boxes, few rectangles", scattered, 3},
        {"many scattered boxes, one rectangle", scattered, 1},
    };
    for (const Case& c : cases) {
        DirtyRegion region(screen);
        for (const ClipRect& b : c.boxes) {
            region.Add(b);
        }
        // A small limit forces distant boxes to share a rectangle, which is why unmarked pixels
        // may be covered as well.
        const auto rectangles = region.Rectangles(c.maxCount);
        EXPECT_LE(rectangles.size(), c.maxCount) << c.what;
        for (const ClipRect& r : rectangles) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y) << c.what;
        }
        const auto marked = Coverage(region.Boxes(), screen);
        const auto drawn = Coverage(rectangles, screen);
        std::size_t markedCount = 0;
        std::size_t drawnCount = 0;
        for (std::size_t i = 0; i < marked.size(); ++i) {
            // The check runs one way only: a marked pixel that is not drawn would keep stale
            // content, while an extra drawn pixel merely costs time.
            ASSERT_TRUE(marked[i] == 0 || drawn[i] > 0) << c.what << ": pixel " << i << " left out";
            markedCount += marked[i] > 0 ? 1 : 0;
            drawnCount += drawn[i] > 0 ? 1 : 0;
        }
        // Not the whole screen: the tiles around the marked pixels.
        if (c.maxCount > 1) {
            // A single rectangle around scattered boxes may have to span the whole screen, so a
            // limit of one is exempt.
            EXPECT_LT(drawnCount, marked.size()) << c.what;
        }
        EXPECT_GE(drawnCount, markedCount) << c.what;
    }
}

void Quad(DrawList& list, glm::vec2 at, float size, const Color& color = Color::White()) {
    // Corners run around the square and the uvs follow the same order: size 20 at (10, 10) gives
    // (10, 10), (30, 10), (30, 30), (10, 30).
    const glm::vec2 corners[4] = {at, at + glm::vec2(size, 0), at + glm::vec2(size), at + glm::vec2(0, size)};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(nullptr, corners, uvs, color, std::nullopt);
}

bool Covers(const DirtyRegion& region, glm::ivec2 point) {
    for (const ClipRect& b : region.Boxes()) {
        // The far edges are exclusive: a box at x 10 with width 20 holds 10 to 29.
        if (point.x >= b.x && point.x < b.x + b.width && point.y >= b.y && point.y < b.y + b.height) {
            return true;
        }
    }
    return false;
}

TEST(DirtyRegion, TheChangedAreaHoldsTheOldAndNewPlacesOfWhatChangedAndNothingElse) {
    const glm::ivec2 screen(400, 300);
    DrawList before;
    // The three squares lie far apart, so a probe five pixels inside a corner belongs to just one
    // of them.
    Quad(before, {10, 10}, 20);
    Quad(before, {100, 100}, 20);
    Quad(before, {200, 10}, 20);

    DrawList same;
    Quad(same, {10, 10}, 20);
    Quad(same, {100, 100}, 20);
    Quad(same, {200, 10}, 20);
    // Separately built lists with the same content must yield no change, so the comparison goes by
    // content and not by object.
    EXPECT_TRUE(ChangedArea(before, same, screen).Empty());

    DrawList moved;
    Quad(moved, {10, 10}, 20);
    Quad(moved, {150, 150}, 20);
    Quad(moved, {200, 10}, 20);
    const DirtyRegion move = ChangedArea(before, moved, screen);
    EXPECT_TRUE(Covers(move, {105, 105}));
    EXPECT_TRUE(Covers(move, {155, 155}));
    EXPECT_FALSE(Covers(move, {15, 15}));
    EXPECT_FALSE(Covers(move, {205, 15}));

    DrawList recoloured;
    Quad(recoloured, {10, 10}, 20);
    Quad(recoloured, {100, 100}, 20, {1, 0, 0, 1});
    Quad(recoloured, {200, 10}, 20);
    // The geometry is the same and only the colour differs, which still calls for a redraw of that
    // place.
    EXPECT_TRUE(Covers(ChangedArea(before, recoloured, screen), {105, 105}));

    // A shape put in between: it and nothing of the shapes before and after it.
    DrawList inserted;
    Quad(inserted, {10, 10}, 20);
    Quad(inserted, {300, 200}, 20);
    Quad(inserted, {100, 100}, 20);
    Quad(inserted, {200, 10}, 20);
    // The new quad shifts the later ones by one index. Comparing index by index would pair (100,
    // 100) with (300, 200) and report unchanged shapes, so the comparison has to line the lists up
    // again after the insertion.
    const DirtyRegion insert = ChangedArea(before, inserted, screen);
    EXPECT_TRUE(Covers(insert, {305, 205}));
    EXPECT_FALSE(Covers(insert, {15, 15}));
    EXPECT_FALSE(Covers(insert, {205, 15}));

    // Removed: its old place.
    DrawList removed;
    Quad(removed, {10, 10}, 20);
    Quad(removed, {200, 10}, 20);
    const DirtyRegion remove = ChangedArea(before, removed, screen);
    EXPECT_TRUE(Covers(remove, {105, 105}));
    // The last quad moved from index 2 to index 1 but looks the same, so it must not count as
    // changed.
    EXPECT_FALSE(Covers(remove, {205, 15}));
}

} // namespace
} // namespace cardroom::engine
