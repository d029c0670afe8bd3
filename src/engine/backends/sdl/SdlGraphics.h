#pragma once

#include <cstdint>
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
    SDL_Texture* TextTexture(const TextRun& run);
    void EvictStaleText();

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
};

} // namespace cardroom::engine
