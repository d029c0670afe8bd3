#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/DrawList.h"

namespace cardroom::engine {

// The part of the screen where a frame can look different from the frame drawn before it, as boxes of pixels
// (y down), and the few rectangles that cover it for a redraw of that part alone.
class DirtyRegion {
public:
    explicit DirtyRegion(glm::ivec2 screen) : _screen(screen) {}

    // Marks a box; the part outside the screen is ignored.
    void Add(const ClipRect& box);
    bool Empty() const { return _boxes.empty(); }
    const std::vector<ClipRect>& Boxes() const { return _boxes; }

    // At most maxCount rectangles within the screen that cover every marked pixel: the marked tiles of a
    // grid merged along rows and down columns, then the pair whose bounding box adds the fewest pixels
    // merged into that box, until few enough are left. They may overlap (a part redrawn twice looks the
    // same; it only costs its pixels again).
    std::vector<ClipRect> Rectangles(std::size_t maxCount) const;

private:
    // The marked tiles of a grid of that tile size, as rectangles that do not overlap.
    std::vector<ClipRect> TileRectangles(int tile) const;

    glm::ivec2 _screen;
    std::vector<ClipRect> _boxes;
};

// The common part of two boxes; none when they do not overlap.
std::optional<ClipRect> Intersect(const ClipRect& a, const ClipRect& b);

// The pixels a run of the list's vertices can touch, with the margin of ShapeBounds.
ClipRect VertexBounds(const DrawList& list, std::uint32_t firstVertex, std::uint32_t count, bool text);

// The pixels shape `index` of the list can touch: its vertices' bounds within its clip, with a margin for
// rounding (and for a text run, which the backend may move to whole pixels and give its texture's size);
// none when it lies outside its clip.
std::optional<ClipRect> ShapeBounds(const DrawList& list, std::size_t index);

// Where `after` can draw differently from `before` on a screen of the given size: past the shapes both
// lists start and end with alike, the old and the new bounds of each shape that changed (pairwise when both
// middles are as long, else all of both). A pixel outside them is covered by the same shapes in the same
// order in both lists.
DirtyRegion ChangedArea(const DrawList& before, const DrawList& after, glm::ivec2 screen);

// The number of pixels in rectangles that do not overlap.
long long AreaOf(const std::vector<ClipRect>& rectangles);

} // namespace cardroom::engine
