#pragma once

#include "engine/input/Key.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/backends/sdl/SdlFontLibrary.h"
#include "engine/render/IGraphicsBackend.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/IPlatformBackend.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace cardroom::engine {

class ApplicationEvents;
class Node;
class SdlGraphics;
class World;

struct HeadlessBackendOptions {
    int width = 1920;
    int height = 1080;
    // The largest size Resize may ask for (0: the first size); the offscreen surface is made this big once.
    int maxWidth = 0;
    int maxHeight = 0;
    std::string fontPath = SdlFontLibrary::kDefaultFontPath;
    ApplicationEvents* applicationEvents = nullptr;
    // Off: a frame lays out and builds its draw list but rasterises nothing; pixels are drawn when a
    // screenshot or a capture asks for them (a software frame costs tens of milliseconds, a test runs
    // thousands of frames). On: every frame is drawn, as in a window.
    bool rasterizeEveryFrame = false;
};

// The backend of tests and the headless host: no window and no video driver. It draws with SDL's software
// renderer into an offscreen surface (the same drawing code as the window, deterministic pixels; by default
// only when a screenshot or capture asks), owns the
// virtual clock the frame loop steps, and takes injected pointer input: each injected frame's events are
// delivered by one PollEvents, in order. Screen points are pixels from the bottom-left, y up.
class HeadlessBackend final : public IPlatformBackend, public IGraphicsBackend {
public:
    explicit HeadlessBackend(World& world, HeadlessBackendOptions options = {});
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    void PollEvents() override;
    void Render() override;
    // Returns at once: time is virtual.
    void WaitForEvents(std::chrono::milliseconds timeout) override;
    void Wake() override {}
    bool QuitRequested() const override { return _quit; }
    void RequestQuit() { _quit = true; }

    ITextureLoader& Textures() override;
    glm::ivec2 ScreenSize() const override { return _size; }
    bool SaveScreenshot(const std::string& path) override;
    // Draws the current state and returns its pixels: RGBA, rows from the top of the screen.
    std::vector<std::uint8_t> CapturePixels();
    // Changes the screen size (up to the maximum given in the options).
    void Resize(int width, int height);

    VirtualClock& Clock() { return _clock; }
    SdlGraphics& Graphics() { return *_graphics; }

    // Input for the next frames. A tap is a press and a release in one frame; a drag presses in the next
    // frame, moves in `steps` further frames and releases in the frame after the last move.
    void InjectPointerDown(glm::vec2 screenPoint, int pointerId = 0);
    void InjectPointerMove(glm::vec2 screenPoint, int pointerId = 0);
    void InjectPointerUp(glm::vec2 screenPoint, int pointerId = 0);
    void InjectTap(glm::vec2 screenPoint, int pointerId = 0);
    void InjectDrag(glm::vec2 from, glm::vec2 to, int steps = 5, int pointerId = 0);
    // A tap at the centre of a canvas node's rectangle, or at a world node's position seen through the main
    // camera; false (nothing injected) when there is no such point.
    bool InjectTapOn(const Node& node, int pointerId = 0);
    // A key press in the next frame.
    void InjectKey(Key key);
    // Where InjectTapOn would tap.
    std::optional<glm::vec2> ScreenPointOf(const Node& node) const;
    bool HasPendingInput() const { return !_frames.empty(); }

private:
    enum class Kind { Down, Move, Up, KeyDown };
    struct Injected {
        Kind kind;
        int pointerId;
        glm::vec2 point;
        Key key = Key::Unknown;
    };
    std::vector<Injected>& Frame(std::size_t index);
    void DrawNow();

    World& _world;
    HeadlessBackendOptions _options;
    ApplicationEvents* _events;
    glm::ivec2 _size;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlGraphics> _graphics;
    VirtualClock _clock;
    std::deque<std::vector<Injected>> _frames;
    bool _quit = false;
};

} // namespace cardroom::engine
