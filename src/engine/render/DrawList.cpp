/*
 * Gathers one frame's quads, fans and text runs into shared vertex and index arrays. Each Add call
 * appends its geometry with indices counted from the start of the whole vertex array, then calls
 * Push, which takes everything past the given first index as the new shape. Push records it as a
 * shape of its own and also as a batch, or as part of the last batch, and makes the indices
 * relative to that batch. Nothing else may therefore be appended between a shape's geometry and
 * its Push.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstring>

namespace cardroom::engine {

namespace {

std::uint8_t ToByte(float component) {
    // Clamping first keeps the conversion within a byte, and the added half rounds to nearest: 0.5
    // gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
    return static_cast<std::uint8_t>(std::clamp(component, 0.0f, 1.0f) * 255.0f + 0.5f);
}

DrawVertex MakeVertex(glm::vec2 position, glm::vec2 uv, const Color& color) {
    return {position, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a), uv};
}

} // namespace

bool DrawList::SameAs(const DrawList& other) const {
    return _items == other._items && _indices == other._indices && _texts == other._texts &&
           _vertices.size() == other._vertices.size() &&
           (_vertices.empty() || // memcmp may not be given the null data of an empty vector
            std::memcmp(_vertices.data(), other._vertices.data(), _vertices.size() * sizeof(DrawVertex)) == 0);
}

// Indices need no comparison: a quad and a fan of four points both give 0,1,2, 0,2,3, so equal
// vertex and index counts mean the same triangles. Text indices differ between lists, so only
// their sign is compared here and the runs themselves below.
bool DrawList::SameShape(std::size_t i, const DrawList& other, std::size_t j) const {
    const DrawShape& a = _shapes[i];
    const DrawShape& b = other._shapes[j];
    if (a.texture != b.texture || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount ||
        a.clip != b.clip || (a.textIndex < 0) != (b.textIndex < 0)) {
        return false;
    }
    if (a.textIndex >= 0 && !(_texts[static_cast<std::size_t>(a.textIndex)] ==
                              other._texts[static_cast<std::size_t>(b.textIndex)])) {
        return false;
    }
    return std::memcmp(&_vertices[a.firstVertex], &other._vertices[b.firstVertex],
                       a.vertexCount * sizeof(DrawVertex)) == 0;
}

void DrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _items.clear();
    _texts.clear();
    _shapes.clear();
}

void DrawList::Push(const Texture* texture, int textIndex, std::uint32_t firstVertex,
                    std::uint32_t firstIndex, const std::optional<ClipRect>& clip) {
    const auto count = static_cast<std::uint32_t>(_indices.size()) - firstIndex;
    const auto vertexEnd = static_cast<std::uint32_t>(_vertices.size());
    // Recorded before any merging, so a shape keeps its own vertex range and clip even when its
    // triangles join an earlier batch.
    _shapes.push_back({texture, textIndex, firstVertex, vertexEnd - firstVertex, count, clip});
    if (textIndex < 0 && !_items.empty()) {
        DrawItem& last = _items.back();
        // Consecutive batches of one texture and clip become one draw call.
        if (last.textIndex < 0 && last.texture == texture && last.clip == clip &&
            last.firstIndex + last.indexCount == firstIndex) {
            // Indices count from the batch's first vertex, not the shape's: in a batch starting at
            // vertex 8, a second quad at vertex 12 turns 12,13,14, 12,14,15 into 4,5,6, 4,6,7.
            for (std::uint32_t i = firstIndex; i < firstIndex + count; ++i) {
                _indices[i] -= static_cast<int>(last.firstVertex);
            }
            last.indexCount += count;
            last.vertexCount = vertexEnd - last.firstVertex;
            return;
        }
    }
    for (std::uint32_t i = firstIndex; i < firstIndex + count; ++i) {
        _indices[i] -= static_cast<int>(firstVertex);
    }
    _items.push_back({texture, textIndex, firstVertex, vertexEnd - firstVertex, firstIndex, count, clip});
}

std::uint32_t DrawList::PushQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const Color& color) {
    const int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < 4; ++i) {
        _vertices.push_back(MakeVertex(corners[i], uvs[i], color));
    }
    for (int index : {0, 1, 2, 0, 2, 3}) {
        _indices.push_back(base + index);
    }
    return static_cast<std::uint32_t>(base);
}

void DrawList::AddQuad(const Texture* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                       const Color& color, const std::optional<ClipRect>& clip) {
    const auto first = static_cast<std::uint32_t>(_indices.size());
    const std::uint32_t base = PushQuad(corners, uvs, color);
    Push(texture, -1, base, first, clip);
}

void DrawList::AddText(TextRun run, const glm::vec2 corners[4], const Color& color,
                       const std::optional<ClipRect>& clip) {
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const auto first = static_cast<std::uint32_t>(_indices.size());
    const std::uint32_t base = PushQuad(corners, uvs, color);
    // The run must be stored before Push, which is given the index of the last text.
    _texts.push_back(std::move(run));
    Push(nullptr, static_cast<int>(_texts.size()) - 1, base, first, clip);
}

void DrawList::AddFan(const Texture* texture, const std::vector<glm::vec2>& points,
                      const std::vector<glm::vec2>& uvs, const Color& color,
                      const std::optional<ClipRect>& clip) {
    // Returning before anything is appended leaves no stray vertices for the next shape. For
    // longer fans, uvs needs at least as many entries as points.
    if (points.size() < 3) {
        return;
    }
    const int base = static_cast<int>(_vertices.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        _vertices.push_back(MakeVertex(points[i], uvs[i], color));
    }
    const auto first = static_cast<std::uint32_t>(_indices.size());
    // n points make n - 2 triangles: five give (0,1,2), (0,2,3) and (0,3,4).
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        _indices.push_back(base);
        _indices.push_back(base + static_cast<int>(i));
        _indices.push_back(base + static_cast<int>(i) + 1);
    }
    Push(texture, -1, static_cast<std::uint32_t>(base), first, clip);
}

} // namespace cardroom::engine
