#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/backends/sdl/SdlFontLibrary.h"
#include "engine/render/IGraphicsBackend.h"
#include "engine/runtime/IPlatformBackend.h"

struct SDL_Renderer;
struct SDL_Window;

namespace cardroom::engine {

class ApplicationEvents;
class SdlGraphics;
class World;

// Thrown by the backend when SDL finds no display to open a window on (no X server or Wayland compositor):
// SDL would otherwise fall back to its offscreen driver and run an invisible game.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SdlBackendOptions {
    std::string title = "Cardroom";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    // Off by default: the frame loop caps the rate itself, and vsync would block an idle wait.
    bool vsync = false;
    std::string fontPath = SdlFontLibrary::kDefaultFontPath;
    // The window's icon (a PNG); none when empty or unreadable.
    std::string iconPath;
    // Where pause and quit notices go; nullptr: the program's instance.
    ApplicationEvents* applicationEvents = nullptr;
};

// The desktop backend: one resizable SDL window with a renderer (the GPU one SDL picks, or the one
// SDL_RENDER_DRIVER names), mouse and touch input, pause notices on minimise and focus loss, quit on close.
// What it lacks: text input, keyboard events, gamepads.
class SdlBackend final : public IPlatformBackend, public IGraphicsBackend {
public:
    // Throws std::runtime_error when SDL cannot open the window.
    SdlBackend(World& world, SdlBackendOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollEvents() override;
    void Render() override;
    void WaitForEvents(std::chrono::milliseconds timeout) override;
    void Wake() override;
    bool QuitRequested() const override;

    ITextureLoader& Textures() override;
    glm::ivec2 ScreenSize() const override;
    bool SaveScreenshot(const std::string& path) override;

    SdlGraphics& Graphics() { return *_graphics; }
    SDL_Window* Window() const { return _window; }
    std::string RendererName() const;

private:
    void UpdateScreenSize();
    // Whether frames can redraw only what changed on this renderer (probed once, on the hidden window).
    bool TargetKeepsFrame();
    void FindSubBufferPresent();
    // A frame drawn in parts shows only those parts where the window system can copy them alone; else
    // the whole back buffer is presented.
    void Present();

    // GLX's copy of a part of the back buffer to the window (X types as plain ones: no X headers here).
    struct SubBufferPresent {
        using GetDrawable = unsigned long (*)();
        using Copy = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
        using Flush = void (*)();
        void* display = nullptr;
        GetDrawable currentDrawable = nullptr;
        Copy copy = nullptr;
        Flush flush = nullptr;
    };

    World& _world;
    SdlBackendOptions _options;
    ApplicationEvents* _events;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlGraphics> _graphics;
    SubBufferPresent _subBuffer;
    std::uint32_t _wakeEvent = 0;
    std::atomic<bool> _wakePending{false};
    // The offscreen and dummy drivers cannot wait for events (SDL then polls every millisecond); with them
    // an idle loop waits here for Wake() or its timeout instead, as nothing else can send an event.
    bool _driverWaitsForEvents = true;
    std::mutex _wakeMutex;
    std::condition_variable _wakeSignal;
    bool _presentedOnce = false;
    bool _quit = false;
    // The next Render presents even an unchanged picture (first frame, exposed, resized, restored).
    bool _mustPresent = true;
    // The next present shows the whole back buffer, not only the parts its frame drew (a screenshot drew
    // a frame that was not presented).
    bool _presentWhole = false;
};

} // namespace cardroom::engine
