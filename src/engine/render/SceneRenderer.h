#pragma once

#include <vector>

#include "engine/render/DrawList.h"

namespace cardroom::engine {

class Canvas;
class World;

// Turns the world into a draw list: the main camera's sprites and the camera-mode canvases in sorting order
// (equal orders: canvases first, then farther sprites first, then tree order), then the overlay canvases in
// sorting order. Lays the canvases out first.
class SceneRenderer {
public:
    void Build(World& world, DrawList& list);

    // The canvases in the order they are drawn (the last one is on top).
    static std::vector<Canvas*> CanvasesInDrawingOrder(const World& world, bool overlay);

private:
    struct Entry {
        int order;
        int kind;
        float z;
        std::size_t sequence;
        const void* item;
    };
    std::vector<Entry> _entries;
};

} // namespace cardroom::engine
