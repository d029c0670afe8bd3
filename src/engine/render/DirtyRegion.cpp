/*
 * Works out which pixels to redraw when one draw list replaces another. ChangedArea compares the
 * lists and collects the bounds of the shapes that differ, cut to the screen, in a DirtyRegion.
 * Rectangles covers those boxes with tiles, joins the tiles into rectangles and merges these down
 * to the requested count. Each of these steps may add pixels but drops none of the collected
 * boxes.
 */
#include "engine/render/DirtyRegion.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace cardroom::engine {

namespace {

constexpr int kFinestTile = 16;
// Geometry covers the pixels whose centres it contains; a pixel beyond its bounds on every side is safe.
constexpr int kMargin = 1;
// An upright text run is moved by up to half a pixel and stretched by up to two to its texture's size.
constexpr int kTextMargin = 3;

} // namespace

// Right and bottom edges are exclusive, so boxes that only touch share nothing: x 0 to 16 and x 16
// to 32 give x0 = x1 = 16 and no result.
std::optional<ClipRect> Intersect(const ClipRect& a, const ClipRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    return ClipRect{x0, y0, x1 - x0, y1 - y0};
}

void DirtyRegion::Add(const ClipRect& box) {
    // The cut drops empty boxes and keeps coordinates inside the screen, which TileRectangles
    // needs to index its tiles.
    if (auto inside = Intersect(box, {0, 0, _screen.x, _screen.y})) {
        _boxes.push_back(*inside);
    }
}

std::vector<ClipRect> DirtyRegion::Rectangles(std::size_t maxCount) const {
    std::vector<ClipRect> out;
    if (_boxes.empty()) {
        return out;
    }
    // With a count of 0 the merge loop would get down to one rectangle and still look for a
    // second.
    maxCount = std::max<std::size_t>(maxCount, 1);
    // Few enough tile rectangles that merging them pair by pair stays cheap.
    const std::size_t tileLimit = 4 * maxCount;
    // A maxCount of 4 allows 16 rectangles, tried with tiles of 16, 32, 64 and so on. A tile as
    // large as the screen's longer side leaves a single tile, so the loop ends.
    for (int tile = kFinestTile;; tile *= 2) {
        out = TileRectangles(tile);
        if (out.size() <= tileLimit || tile >= std::max(_screen.x, _screen.y)) {
            break;
        }
    }
    // The pair whose bounding box adds the fewest pixels becomes that box, until few enough are left.
    auto area = [](const ClipRect& r) { return static_cast<long long>(r.width) * r.height; };
    auto unite = [](const ClipRect& a, const ClipRect& b) {
        const int x0 = std::min(a.x, b.x);
        const int y0 = std::min(a.y, b.y);
        return ClipRect{x0, y0, std::max(a.x + a.width, b.x + b.width) - x0,
                        std::max(a.y + a.height, b.y + b.height) - y0};
    };
    while (out.size() > maxCount) {
        std::size_t bestA = 0;
        std::size_t bestB = 1;
        long long bestCost = -1;
        for (std::size_t a = 0; a < out.size(); ++a) {
            for (std::size_t b = a + 1; b < out.size(); ++b) {
                // Two 16 x 16 boxes at x 0 and x 32 unite to 48 x 16 = 768 pixels, a cost of 768 -
                // 512 = 256; side by side they cost 0.
                const long long cost = area(unite(out[a], out[b])) - area(out[a]) - area(out[b]);
                if (bestCost < 0 || cost < bestCost) {
                    bestCost = cost;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        out[bestA] = unite(out[bestA], out[bestB]);
        // bestB is greater than bestA, so the erase does not shift the united box.
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
    return out;
}

std::vector<ClipRect> DirtyRegion::TileRectangles(int tile) const {
    // Rounds up to count a partial tile at the edge: 100 pixels in tiles of 16 make 115 / 16 = 7
    // columns.
    const int columns = (_screen.x + tile - 1) / tile;
    const int rows = (_screen.y + tile - 1) / tile;
    std::vector<unsigned char> marked(static_cast<std::size_t>(columns) * rows, 0);
    for (const ClipRect& box : _boxes) {
        // The - 1 takes the box's last pixel: y 10 with height 6 ends at 15 and marks row 0 alone,
        // while height 7 reaches row 1.
        for (int r = box.y / tile; r <= (box.y + box.height - 1) / tile; ++r) {
            std::fill_n(marked.begin() + static_cast<std::ptrdiff_t>(r) * columns + box.x / tile,
                        (box.x + box.width - 1) / tile - box.x / tile + 1, 1);
        }
    }
    // Runs of marked tiles per row; a run under a rectangle of the row above with the same columns makes
    // that rectangle taller.
    struct Span {
        // c1 and r1 are one past the last column and row.
        int c0, c1, r0, r1;
    };
    std::vector<Span> done;
    std::vector<Span> open;
    std::vector<Span> next;
    // The extra pass at r == rows finds no runs, which moves the rectangles still open to done.
    for (int r = 0; r <= rows; ++r) {
        next.clear();
        for (int c = 0; r < rows && c < columns;) {
            if (marked[static_cast<std::size_t>(r) * columns + c] == 0) {
                ++c;
                continue;
            }
            const int c0 = c;
            while (c < columns && marked[static_cast<std::size_t>(r) * columns + c] != 0) {
                ++c;
            }
            auto above =
                std::find_if(open.begin(), open.end(), [&](const Span& s) { return s.c0 == c0 && s.c1 == c; });
            if (above != open.end()) {
                next.push_back({c0, c, above->r0, r + 1});
                open.erase(above);
            } else {
                next.push_back({c0, c, r, r + 1});
            }
        }
        // What remains in open was not continued by this row and can grow no further.
        done.insert(done.end(), open.begin(), open.end());
        std::swap(open, next);
    }
    std::vector<ClipRect> out;
    for (const Span& s : done) {
        const int x0 = s.c0 * tile;
        const int y0 = s.r0 * tile;
        // Edge tiles can reach past the screen: seven tiles of 16 end at 112 and are cut back to a
        // width of 100.
        out.push_back({x0, y0, std::min(s.c1 * tile, _screen.x) - x0, std::min(s.r1 * tile, _screen.y) - y0});
    }
    return out;
}

// count must be at least 1, since the first vertex seeds both corners.
ClipRect VertexBounds(const DrawList& list, std::uint32_t firstVertex, std::uint32_t count, bool text) {
    const DrawVertex* v = &list.Vertices()[firstVertex];
    glm::vec2 lo = v[0].position;
    glm::vec2 hi = v[0].position;
    for (std::uint32_t i = 1; i < count; ++i) {
        lo = glm::min(lo, v[i].position);
        hi = glm::max(hi, v[i].position);
    }
    const int margin = text ? kTextMargin : kMargin;
    // Far outside any screen (a card flung away): clamped so that the conversion stays in range.
    constexpr float kFar = 1.0e7f;
    lo = glm::clamp(lo, glm::vec2(-kFar), glm::vec2(kFar));
    hi = glm::clamp(hi, glm::vec2(-kFar), glm::vec2(kFar));
    // Rounds outward before adding the margin: 10.2 to 20.7 with a margin of 1 becomes 9 to 22.
    const int x0 = static_cast<int>(std::floor(lo.x)) - margin;
    const int y0 = static_cast<int>(std::floor(lo.y)) - margin;
    const int x1 = static_cast<int>(std::ceil(hi.x)) + margin;
    const int y1 = static_cast<int>(std::ceil(hi.y)) + margin;
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<ClipRect> ShapeBounds(const DrawList& list, std::size_t index) {
    const DrawShape& shape = list.Shapes()[index];
    const ClipRect bounds = VertexBounds(list, shape.firstVertex, shape.vertexCount, shape.textIndex >= 0);
    // A shape clipped away entirely has no bounds, and ChangedArea then adds nothing for it.
    return shape.clip ? Intersect(bounds, *shape.clip) : std::optional<ClipRect>(bounds);
}

DirtyRegion ChangedArea(const DrawList& before, const DrawList& after, glm::ivec2 screen) {
    DirtyRegion region(screen);
    auto add = [&region](const DrawList& list, std::size_t index) {
        if (auto bounds = ShapeBounds(list, index)) {
            region.Add(*bounds);
        }
    };
    const std::size_t n = before.Shapes().size();
    const std::size_t m = after.Shapes().size();
    std::size_t prefix = 0;
    while (prefix < n && prefix < m && after.SameShape(prefix, before, prefix)) {
        ++prefix;
    }
    std::size_t suffix = 0;
    // The limits exclude the prefix, so no shape is matched twice: A A against A A A gives prefix
    // 2 and suffix 0, leaving one new shape.
    while (suffix < n - prefix && suffix < m - prefix && after.SameShape(m - 1 - suffix, before, n - 1 - suffix)) {
        ++suffix;
    }
    const std::size_t oldEnd = n - suffix;
    const std::size_t newEnd = m - suffix;
    // With equal counts in the middle, shapes pair up by index. A changed one dirties both its old
    // place, to uncover what lay beneath, and its new one.
    if (oldEnd - prefix == newEnd - prefix) {
        for (std::size_t i = prefix; i < oldEnd; ++i) {
            if (!after.SameShape(i, before, i)) {
                add(before, i);
                add(after, i);
            }
        }
    } else {
        // With unequal counts the indices no longer pair up, so the whole middle of both lists is
        // added. A B C becoming A X B C has prefix 1 and suffix 2, so only X is.
        for (std::size_t i = prefix; i < oldEnd; ++i) {
            add(before, i);
        }
        for (std::size_t i = prefix; i < newEnd; ++i) {
            add(after, i);
        }
    }
    return region;
}

// Sums the areas one by one, so a pixel lying in two rectangles counts twice.
long long AreaOf(const std::vector<ClipRect>& rectangles) {
    long long area = 0;
    for (const ClipRect& r : rectangles) {
        area += static_cast<long long>(r.width) * r.height;
    }
    return area;
}

} // namespace cardroom::engine
