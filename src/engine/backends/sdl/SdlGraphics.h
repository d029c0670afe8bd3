#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Lifetime.h"
#include <glm/vec2.hpp>

#include "engine/backends/sdl/SdlFontLibrary.h"
#include "engine/backends/sdl/SdlTextureLoader.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scenegraph/Color.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace cardroom::engine {

class World;

// Everything that draws through one SDL renderer, shared by the window and the headless host: the font, the
// texture loader, the draw-list builder and the cache of text textures (a text not drawn for a few seconds'
// worth of frames is dropped).
class SdlGraphics {
public:
    // Does not own the renderer; it must outlive this object.
    SdlGraphics(SDL_Renderer* renderer, World& world, const std::string& fontPath);
    ~SdlGraphics();
    SdlGraphics(const SdlGraphics&) = delete;
    SdlGraphics& operator=(const SdlGraphics&) = delete;

    // Clears to the background colour and draws the world (not presented).
    void Draw() {
        Prepare();
        DrawPrepared();
    }
    // Builds the frame's draw list; false when it draws the same picture as the list drawn last (and no
    // texture was made since).
    bool Prepare();
    // Draws the list Prepare built.
    void DrawPrepared();
    // Reads back the drawn pixels of the area from the top-left corner: RGBA, rows top to bottom (empty on
    // failure).
    std::vector<std::uint8_t> ReadPixels(glm::ivec2 size);
    // The same pixels as a PNG file.
    bool SavePng(const std::string& path, glm::ivec2 size);

    SdlTextureLoader& Textures() { return _textures; }
    SdlFontLibrary& Fonts() { return _fonts; }
    const DrawList& LastDrawList() const { return _list; }
    std::size_t CachedTextCount() const { return _textCache.size(); }

    // Whether the renderer's target keeps what was drawn after it is presented (a swap that copies), so
    // that a frame redraws only where it differs from the frame before. The renderer must draw a picture
    // within a clip rectangle with the same pixels as without. Off (the default): every frame is drawn whole.
    void SetKeepsFrame(bool keeps) { _keepsFrame = keeps; }
    bool KeepsFrame() const { return _keepsFrame; }
    // Presents three frames of different colours through `present` and reads the target back: true when it
    // shows the last one (the target keeps its pixels). The next frame is drawn whole.
    bool ProbeKeepsFrame(const std::function<void()>& present);
    // The next frame is drawn whole: the target's pixels were lost or replaced (a device reset, a resize,
    // the window shown again).
    void InvalidateFrame() { _frameValid = false; }
    // Redrawing only the changed part (on by default where the target keeps its frame; off draws every
    // frame whole, for comparison).
    void SetPartialRedraw(bool on) { _partialRedraw = on; }

    // What the last frame drew: whole, or that many rectangles of that many pixels.
    struct FrameDrawn {
        bool whole = true;
        std::size_t rectangles = 0;
        long long pixels = 0;
    };
    const FrameDrawn& LastFrameDrawn() const { return _lastFrame; }
    // The rectangles the last frame drew, when it was drawn in parts.
    const std::vector<ClipRect>& LastParts() const { return _lastParts; }

    // Opaque pictures drawn at full opacity go without blending (on by default; off draws every picture
    // blended, for comparison).
    void SetOpaqueWithoutBlending(bool on) { _opaqueWithoutBlending = on; }

    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(const Color& color) { _background = color; }

private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastFrame = 0;
    };
    // More rectangles than this are merged (each costs a pass over the batches that reach it); past that
    // share of the screen, the frame is drawn whole (a redraw in parts then saves little).
    static constexpr std::size_t kMaxParts = 16;
    static constexpr double kWholeRedrawShare = 0.7;

    SDL_Texture* TextTexture(const TextRun& run);
    void EvictStaleText();
    void SetClip(const std::optional<ClipRect>& clip);
    // `text`: the texture of a text run's batch.
    void DrawBatch(const DrawItem& item, SDL_Texture* text);
    void DrawWhole();
    void DrawParts(const std::vector<ClipRect>& parts);
    // Whether the batch is one upright opaque picture drawn without blending over all of the part.
    bool CoversOpaquely(const DrawItem& item, const ClipRect& part) const;

    SDL_Renderer* _renderer;
    World& _world;
    engine::Lifetime _lifetime;
    SdlFontLibrary _fonts;
    SdlTextureLoader _textures;
    SceneRenderer _sceneRenderer;
    DrawList _list;
    DrawList _drawn;
    std::uint64_t _texturesAtLastDraw = 0;
    std::unordered_map<std::string, CachedText> _textCache;
    std::uint64_t _frame = 0;
    Color _background{0.0f, 0.0f, 0.0f, 1.0f};
    bool _opaqueWithoutBlending = true;
    bool _keepsFrame = false;
    bool _partialRedraw = true;
    // What the target holds: a whole frame of _drawn, at that size, over that background.
    bool _frameValid = false;
    glm::ivec2 _drawnScreen{0};
    Color _drawnBackground;
    std::vector<ClipRect> _itemBounds;
    std::vector<SDL_Texture*> _itemTexts;
    FrameDrawn _lastFrame;
    std::vector<ClipRect> _lastParts;
};

} // namespace cardroom::engine
