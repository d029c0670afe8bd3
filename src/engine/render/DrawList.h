#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Texture.h"
#include "engine/scenegraph/Color.h"

namespace cardroom::engine {

// One vertex in screen pixels (origin top-left, y down), with its texture coordinate and colour. The layout
// matches SDL_Vertex, so a backend can hand the array over as it is.
struct DrawVertex {
    glm::vec2 position;
    std::uint8_t r, g, b, a;
    glm::vec2 uv;
};

struct ClipRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ClipRect&) const = default;
};

// One batch of triangles: textured (texture), a text run whose texture the backend makes (textIndex >= 0), or
// plain colour (neither). Its indices count from its first vertex.
struct DrawItem {
    const Texture* texture = nullptr;
    int textIndex = -1;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::optional<ClipRect> clip;
    bool operator==(const DrawItem&) const = default;
};

// One quad, fan or text run as it was added, before batching: what two frames are compared by.
struct DrawShape {
    const Texture* texture = nullptr;
    int textIndex = -1;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;
    std::optional<ClipRect> clip;
};

// A run of text of one size, rasterised white by the backend and tinted by the vertex colours.
struct TextRun {
    std::string utf8;
    int pixelSize = 0;
    bool operator==(const TextRun&) const = default;
};

// The renderer-independent picture of one frame, in drawing order.
class DrawList {
public:
    void Clear();

    // A quad from four corners in order top-left, top-right, bottom-right, bottom-left, with the texture
    // coordinates of those corners.
    void AddQuad(const Texture* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                 const Color& color, const std::optional<ClipRect>& clip);
    void AddText(TextRun run, const glm::vec2 corners[4], const Color& color,
                 const std::optional<ClipRect>& clip);
    // A triangle fan around vertex 0 (filled radial images).
    void AddFan(const Texture* texture, const std::vector<glm::vec2>& points,
                const std::vector<glm::vec2>& uvs, const Color& color, const std::optional<ClipRect>& clip);

    // Whether two lists draw the same picture (same textures, triangles, colours and texts).
    bool SameAs(const DrawList& other) const;

    const std::vector<DrawVertex>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    const std::vector<DrawItem>& Items() const { return _items; }
    const std::vector<TextRun>& Texts() const { return _texts; }
    // The quads, fans and texts in the order they were added.
    const std::vector<DrawShape>& Shapes() const { return _shapes; }
    // Whether shape i of this list and shape j of the other draw the same pixels.
    bool SameShape(std::size_t i, const DrawList& other, std::size_t j) const;

private:
    // Four vertices and two triangles; returns the first vertex.
    std::uint32_t PushQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const Color& color);
    void Push(const Texture* texture, int textIndex, std::uint32_t firstVertex, std::uint32_t firstIndex,
              const std::optional<ClipRect>& clip);

    std::vector<DrawVertex> _vertices;
    std::vector<int> _indices;
    std::vector<DrawItem> _items;
    std::vector<TextRun> _texts;
    std::vector<DrawShape> _shapes;
};

} // namespace cardroom::engine
