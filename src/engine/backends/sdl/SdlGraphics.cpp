#include "engine/backends/sdl/SdlGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backends/sdl/SdlTexture.h"
#include "engine/render/DirtyRegion.h"
#include "engine/log/Log.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");
static_assert(offsetof(SDL_Vertex, color) == 8 && offsetof(SDL_Vertex, tex_coord) == 12);

namespace {

constexpr std::uint64_t kTextCacheFrames = 300;

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A text texture is drawn texel for texel. The layout places an upright run at fractional screen positions
// (centred texts, canvas scales such as 768/1080), and its measured width can differ from the rasterised
// width by a pixel: sampled so, a column of a glyph is doubled or dropped here and there, and strokes come
// out jagged or in darker stripes, differently each time the text changes. An upright quad within a pixel or
// two of its texture's size is therefore moved to whole pixels and given the texture's size exactly; a turned
// or scaled text (an animation) is left as it is.
void SnapUprightText(SDL_Vertex (&quad)[4], int textureWidth, int textureHeight) {
    constexpr float kTolerance = 2.0f;
    auto same = [](float a, float b) { return std::abs(a - b) < 0.01f; };
    const float width = quad[1].position.x - quad[0].position.x;
    const float height = quad[3].position.y - quad[0].position.y;
    if (!same(quad[0].position.y, quad[1].position.y) || !same(quad[2].position.y, quad[3].position.y) ||
        !same(quad[0].position.x, quad[3].position.x) || !same(quad[1].position.x, quad[2].position.x) ||
        std::abs(width - static_cast<float>(textureWidth)) > kTolerance ||
        std::abs(height - static_cast<float>(textureHeight)) > kTolerance) {
        return;
    }
    const float left = std::round(quad[0].position.x);
    const float top = std::round(quad[0].position.y);
    const float right = left + static_cast<float>(textureWidth);
    const float bottom = top + static_cast<float>(textureHeight);
    quad[0].position = {left, top};
    quad[1].position = {right, top};
    quad[2].position = {right, bottom};
    quad[3].position = {left, bottom};
}

bool AllOpaque(const SDL_Vertex* vertices, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (vertices[i].color.a != 255) {
            return false;
        }
    }
    return true;
}

} // namespace

SdlGraphics::SdlGraphics(SDL_Renderer* renderer, World& world, const std::string& fontPath)
    : _renderer(renderer), _world(world), _fonts(fontPath), _textures(renderer, _lifetime.Watch()) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _world.SetTextMeasurer(&_fonts);
}

SdlGraphics::~SdlGraphics() {
    for (auto& [key, cached] : _textCache) {
        SDL_DestroyTexture(cached.texture);
    }
    if (_world.TextMeasurer() == &_fonts) {
        _world.SetTextMeasurer(nullptr);
    }
}

SDL_Texture* SdlGraphics::TextTexture(const TextRun& run) {
    std::string key = std::to_string(run.pixelSize);
    key += '\x1f';
    key += run.utf8;
    auto it = _textCache.find(key);
    if (it == _textCache.end()) {
        CachedText cached;
        if (SDL_Surface* surface = _fonts.Render(run.utf8, run.pixelSize)) {
            cached.texture = SDL_CreateTextureFromSurface(_renderer, surface);
            SDL_FreeSurface(surface);
            if (cached.texture != nullptr) {
                SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
            }
        }
        it = _textCache.emplace(std::move(key), cached).first;
    }
    it->second.lastFrame = _frame;
    return it->second.texture;
}

void SdlGraphics::EvictStaleText() {
    if (_frame % 60 != 0) {
        return;
    }
    for (auto it = _textCache.begin(); it != _textCache.end();) {
        if (_frame - it->second.lastFrame > kTextCacheFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = _textCache.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlGraphics::Prepare() {
    _sceneRenderer.Build(_world, _list);
    return !_list.SameAs(_drawn) || _textures.MadeCount() != _texturesAtLastDraw;
}

void SdlGraphics::SetClip(const std::optional<ClipRect>& clip) {
    if (clip) {
        const SDL_Rect rect{clip->x, clip->y, clip->width, clip->height};
        SDL_RenderSetClipRect(_renderer, &rect);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
}

void SdlGraphics::DrawBatch(const DrawItem& item, SDL_Texture* text) {
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(_list.Vertices().data());
    const int* indices = _list.Indices().data();
    SDL_Texture* texture = nullptr;
    if (item.textIndex >= 0) {
        texture = text;
        if (texture == nullptr) {
            return;
        }
        int textureWidth = 0;
        int textureHeight = 0;
        if (item.vertexCount == 4 &&
            SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight) == 0) {
            SDL_Vertex quad[4];
            std::copy(vertices + item.firstVertex, vertices + item.firstVertex + 4, quad);
            SnapUprightText(quad, textureWidth, textureHeight);
            const int quadIndices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(_renderer, texture, quad, 4, quadIndices, 6);
            return;
        }
    } else if (item.texture != nullptr) {
        const auto* picture = static_cast<const SdlTexture*>(item.texture);
        texture = picture->Handle();
        // An opaque picture at full opacity (the table's felt, a backdrop) covers what lies below.
        picture->UseBlending(!_opaqueWithoutBlending || !picture->Opaque() ||
                             !AllOpaque(vertices + item.firstVertex, item.vertexCount));
    }
    SDL_RenderGeometry(_renderer, texture, vertices + item.firstVertex, static_cast<int>(item.vertexCount),
                       indices + item.firstIndex, static_cast<int>(item.indexCount));
}

void SdlGraphics::DrawWhole() {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, ToByte(_background.r), ToByte(_background.g), ToByte(_background.b),
                           ToByte(_background.a));
    SDL_RenderClear(_renderer);
    std::optional<ClipRect> currentClip;
    for (const DrawItem& item : _list.Items()) {
        if (item.clip != currentClip) {
            currentClip = item.clip;
            SetClip(currentClip);
        }
        DrawBatch(item, item.textIndex >= 0 ? TextTexture(_list.Texts()[static_cast<std::size_t>(item.textIndex)])
                                            : nullptr);
    }
}

bool SdlGraphics::CoversOpaquely(const DrawItem& item, const ClipRect& part) const {
    if (!_opaqueWithoutBlending || item.textIndex >= 0 || item.texture == nullptr || item.vertexCount != 4 ||
        item.indexCount != 6 || !static_cast<const SdlTexture*>(item.texture)->Opaque() ||
        (item.clip && Intersect(*item.clip, part) != part)) {
        return false;
    }
    const auto* v = reinterpret_cast<const SDL_Vertex*>(_list.Vertices().data()) + item.firstVertex;
    if (!AllOpaque(v, 4)) {
        return false;
    }
    // An upright rectangle: its corners are the four corners of their bounds, one each.
    float x0 = v[0].position.x;
    float x1 = x0;
    float y0 = v[0].position.y;
    float y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    int corners = 0;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint p = v[i].position;
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) {
            return false;
        }
        corners |= 1 << ((p.x == x1 ? 1 : 0) + (p.y == y1 ? 2 : 0));
    }
    return corners == 0xF && x0 <= static_cast<float>(part.x) && x1 >= static_cast<float>(part.x + part.width) &&
           y0 <= static_cast<float>(part.y) && y1 >= static_cast<float>(part.y + part.height);
}

void SdlGraphics::DrawParts(const std::vector<ClipRect>& parts) {
    // Each batch's bounds, to leave out the batches a part does not reach, and its text's texture (kept
    // in the cache while the text is on the screen, whether or not a part reaches it).
    _itemBounds.clear();
    _itemTexts.clear();
    for (const DrawItem& item : _list.Items()) {
        _itemTexts.push_back(item.textIndex >= 0 ? TextTexture(_list.Texts()[static_cast<std::size_t>(item.textIndex)])
                                                 : nullptr);
        ClipRect bounds = VertexBounds(_list, item.firstVertex, item.vertexCount, item.textIndex >= 0);
        if (item.clip) {
            bounds = Intersect(bounds, *item.clip).value_or(ClipRect{});
        }
        _itemBounds.push_back(bounds);
    }
    SDL_SetRenderDrawColor(_renderer, ToByte(_background.r), ToByte(_background.g), ToByte(_background.b),
                           ToByte(_background.a));
    const auto& items = _list.Items();
    for (const ClipRect& part : parts) {
        // Everything that reaches the part is drawn again within it, over the background as a clear fills
        // it, or from the last picture that covers the part opaquely (the felt), which hides all below it.
        SetClip(part);
        std::size_t first = items.size();
        while (first > 0 && !CoversOpaquely(items[first - 1], part)) {
            --first;
        }
        if (first == 0) {
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            const SDL_Rect area{part.x, part.y, part.width, part.height};
            SDL_RenderFillRect(_renderer, &area);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        } else {
            --first;
        }
        std::optional<ClipRect> currentClip = part;
        for (std::size_t i = first; i < items.size(); ++i) {
            const auto clip = Intersect(_itemBounds[i], part);
            if (!clip) {
                continue;
            }
            // Within the part, the batch's own clip is already applied by its bounds.
            const ClipRect drawClip = items[i].clip ? *Intersect(*items[i].clip, part) : part;
            if (drawClip != currentClip) {
                currentClip = drawClip;
                SetClip(currentClip);
            }
            DrawBatch(items[i], _itemTexts[i]);
        }
    }
}

void SdlGraphics::DrawPrepared() {
    ++_frame;
    const glm::ivec2 screen(_world.ScreenSize());
    bool whole = !_keepsFrame || !_partialRedraw || !_frameValid || screen != _drawnScreen ||
                 _textures.MadeCount() != _texturesAtLastDraw || !(_background == _drawnBackground);
    std::vector<ClipRect>& parts = _lastParts;
    parts.clear();
    if (!whole) {
        parts = ChangedArea(_drawn, _list, screen).Rectangles(kMaxParts);
        whole = static_cast<double>(AreaOf(parts)) >
                kWholeRedrawShare * static_cast<double>(screen.x) * static_cast<double>(screen.y);
    }
    if (whole) {
        parts.clear();
        DrawWhole();
        _lastFrame = {true, 1, static_cast<long long>(screen.x) * screen.y};
    } else {
        DrawParts(parts);
        _lastFrame = {false, parts.size(), AreaOf(parts)};
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    EvictStaleText();
    std::swap(_drawn, _list);
    _texturesAtLastDraw = _textures.MadeCount();
    _frameValid = true;
    _drawnScreen = screen;
    _drawnBackground = _background;
}

bool SdlGraphics::ProbeKeepsFrame(const std::function<void()>& present) {
    // Three frames of three colours: a target that is swapped with others (double or triple buffering)
    // shows an older one afterwards, one that keeps its pixels the last.
    const std::uint8_t shades[3] = {40, 120, 200};
    for (std::uint8_t shade : shades) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawColor(_renderer, shade, static_cast<std::uint8_t>(255 - shade), 7, 255);
        SDL_RenderClear(_renderer);
        present();
    }
    std::uint8_t pixel[4] = {0, 0, 0, 0};
    const SDL_Rect corner{0, 0, 1, 1};
    const bool read = SDL_RenderReadPixels(_renderer, &corner, SDL_PIXELFORMAT_RGBA32, pixel, 4) == 0;
    _frameValid = false;
    return read && pixel[0] == shades[2] && pixel[1] == 255 - shades[2] && pixel[2] == 7;
}

std::vector<std::uint8_t> SdlGraphics::ReadPixels(glm::ivec2 size) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
    const SDL_Rect area{0, 0, size.x, size.y};
    if (SDL_RenderReadPixels(_renderer, &area, SDL_PIXELFORMAT_RGBA32, pixels.data(), size.x * 4) != 0) {
        Log::Error(std::string("Reading the frame back failed: ") + SDL_GetError());
        pixels.clear();
    }
    return pixels;
}

bool SdlGraphics::SavePng(const std::string& path, glm::ivec2 size) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    const SDL_Rect area{0, 0, size.x, size.y};
    bool ok =
        SDL_RenderReadPixels(_renderer, &area, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    if (ok) {
        ok = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    if (!ok) {
        Log::Error("Screenshot " + path + " failed: " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace cardroom::engine
