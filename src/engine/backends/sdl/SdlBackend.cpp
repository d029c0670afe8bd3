#include "engine/backends/sdl/SdlBackend.h"

#include <cstring>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backends/sdl/SdlGraphics.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/process/ApplicationEvents.h"
#include "engine/runtime/StartupTrace.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {

SdlBackend::SdlBackend(World& world, SdlBackendOptions options)
    : _world(world), _options(std::move(options)),
      _events(_options.applicationEvents != nullptr ? _options.applicationEvents
                                                    : &ApplicationEvents::Main()) {
    // The engine's own signal handling turns SIGINT and SIGTERM into quit notices.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without a display SDL starts its offscreen driver instead, unless that driver was asked for by name
    // (tests and screenshots do so).
    const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw NoDisplayError(std::string("no display to open the window on (") + SDL_GetError() + ")");
    }
    StartupTrace::Mark("video");
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        const char* display = SDL_getenv("DISPLAY");
        throw NoDisplayError(display != nullptr && *display != '\0'
                                 ? "no display to open the window on (cannot reach DISPLAY " +
                                       std::string(display) + ")"
                                 : std::string("no display to open the window on (DISPLAY is not set)"));
    }
    _driverWaitsForEvents = driver != "offscreen" && driver != "dummy";
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // The window stays hidden until its first frame is drawn, so that it never shows an empty black area.
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (_options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               _options.width, _options.height, flags);
    if (_window == nullptr) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("Cannot open the window: " + error);
    }
    if (!_options.iconPath.empty()) {
        if (SDL_Surface* icon = IMG_Load(_options.iconPath.c_str())) {
            SDL_SetWindowIcon(_window, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::Warning("No window icon: " + std::string(IMG_GetError()));
        }
    }
    StartupTrace::Mark("window");
    _renderer = SDL_CreateRenderer(_window, -1, _options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (_renderer == nullptr) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("Cannot make a renderer for the window: " + error);
    }
    StartupTrace::Mark("renderer");
    _wakeEvent = SDL_RegisterEvents(1);
    _graphics = std::make_unique<SdlGraphics>(_renderer, _world, _options.fontPath);
    _graphics->SetKeepsFrame(TargetKeepsFrame());
    if (_graphics->KeepsFrame()) {
        FindSubBufferPresent();
    }
    UpdateScreenSize();
    StartupTrace::Mark("graphics");
    Log::Info("Window opened with the " + RendererName() + " renderer" +
              (_graphics->KeepsFrame() ? " (frames redraw only what changed)" : ""));
}

bool SdlBackend::TargetKeepsFrame() {
    // Where OpenGL runs on a software rasteriser, drawing only what changed saves most of a frame, and its
    // swap copies the back buffer out and keeps it. A GPU draws whole frames cheaply and promises nothing of
    // the back buffer after a swap. SDL's software renderer is left out: a scaled picture blitted within a
    // clip rectangle is sampled from other source pixels than the same picture drawn whole.
    const std::string name = RendererName();
    bool candidate = false;
    if ((name == "opengl" || name == "opengles2") && SDL_GL_GetCurrentContext() != nullptr) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;
        if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            const auto* text = getString(kGlRenderer);
            const std::string rasteriser = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            candidate = rasteriser.find("llvmpipe") != std::string::npos ||
                        rasteriser.find("softpipe") != std::string::npos ||
                        rasteriser.find("Software Rasterizer") != std::string::npos;
        }
    }
    // Checked rather than assumed: a swap that exchanges buffers (as on Wayland's shared memory) loses them.
    return candidate && _graphics->ProbeKeepsFrame([this] { SDL_RenderPresent(_renderer); });
}

void SdlBackend::FindSubBufferPresent() {
    // GLX on Mesa's CPU rasterisers copies a part of the back buffer to the window
    // (GLX_MESA_copy_sub_buffer); a swap would copy all of it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string(driver) != "x11") {
        return;
    }
    using GetDisplay = void* (*)();
    using QueryExtensions = const char* (*)(void*, int);
    auto display = reinterpret_cast<GetDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    _subBuffer.currentDrawable =
        reinterpret_cast<SubBufferPresent::GetDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    _subBuffer.copy = reinterpret_cast<SubBufferPresent::Copy>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    _subBuffer.flush = reinterpret_cast<SubBufferPresent::Flush>(SDL_GL_GetProcAddress("glFlush"));
    void* x = display != nullptr ? display() : nullptr;
    const char* extensions = x != nullptr && query != nullptr ? query(x, 0) : nullptr;
    if (x == nullptr || extensions == nullptr || std::strstr(extensions, "GLX_MESA_copy_sub_buffer") == nullptr ||
        _subBuffer.currentDrawable == nullptr || _subBuffer.copy == nullptr || _subBuffer.flush == nullptr) {
        _subBuffer = {};
        return;
    }
    _subBuffer.display = x;
}

void SdlBackend::Present() {
    const SdlGraphics::FrameDrawn& drawn = _graphics->LastFrameDrawn();
    const unsigned long drawable = _subBuffer.copy != nullptr && !drawn.whole && _presentedOnce && !_presentWhole
                                       ? _subBuffer.currentDrawable()
                                       : 0;
    _presentWhole = false;
    if (drawable == 0) {
        SDL_RenderPresent(_renderer);
        return;
    }
    // The window already shows the rest: it was presented whole or in parts since, and an expose or a
    // resize draws the next frame whole.
    SDL_RenderFlush(_renderer);
    _subBuffer.flush();
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, nullptr, &height);
    for (const ClipRect& part : _graphics->LastParts()) {
        // GLX counts rows from the bottom.
        _subBuffer.copy(_subBuffer.display, drawable, part.x, height - part.y - part.height, part.width,
                        part.height);
    }
}

SdlBackend::~SdlBackend() {
    _graphics.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlBackend::RendererName() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    return info.name != nullptr ? info.name : "unknown";
}

void SdlBackend::UpdateScreenSize() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    _world.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
}

void SdlBackend::PollEvents() {
    InputSystem& input = _world.Input();
    input.BeginFrame();
    _wakePending = false;
    _events->PollQuitSignal();
    UpdateScreenSize();
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    const glm::vec2 drawable = _world.ScreenSize();
    const glm::vec2 pointScale(windowW > 0 ? drawable.x / static_cast<float>(windowW) : 1.0f,
                               windowH > 0 ? drawable.y / static_cast<float>(windowH) : 1.0f);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (TranslatePointerEvent(event, input, drawable, pointScale) || TranslateKeyEvent(event, input)) {
            continue;
        }
        switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            _events->NotifyQuit(QuitReason::WindowClosed);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                _events->NotifyPause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                _mustPresent = true;
                _graphics->InvalidateFrame();
                _events->NotifyPause(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                _events->NotifyPause(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateScreenSize();
                _mustPresent = true;
                _graphics->InvalidateFrame();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
                _mustPresent = true;
                _graphics->InvalidateFrame();
                break;
            default:
                break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The drawn frame is gone with the device's memory.
            _mustPresent = true;
            _graphics->InvalidateFrame();
            break;
        default:
            break;
        }
    }
}

void SdlBackend::Render() {
    UpdateScreenSize();
    // An unchanged picture is not drawn again: the window still shows it, and an idle loop that wakes for a
    // timer costs next to nothing.
    if (!_graphics->Prepare() && !_mustPresent) {
        return;
    }
    _graphics->DrawPrepared();
    if (!_presentedOnce) {
        SDL_ShowWindow(_window);
    }
    Present();
    _mustPresent = false;
    if (!_presentedOnce) {
        _presentedOnce = true;
        StartupTrace::Mark("first frame");
    }
}

void SdlBackend::WaitForEvents(std::chrono::milliseconds timeout) {
    // SDL reads a negative timeout as "forever".
    if (_wakePending || timeout.count() <= 0) {
        return;
    }
    if (!_driverWaitsForEvents) {
        std::unique_lock lock(_wakeMutex);
        _wakeSignal.wait_for(lock, timeout, [this] { return _wakePending.load(); });
        return;
    }
    // Waits without taking the event off the queue; PollEvents reads it.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout.count()));
}

void SdlBackend::Wake() {
    if (_wakePending.exchange(true)) {
        return;
    }
    SDL_Event event{};
    event.type = _wakeEvent;
    SDL_PushEvent(&event);
    {
        // Taken so that a wait between its check and its sleep cannot miss the notice.
        std::lock_guard lock(_wakeMutex);
    }
    _wakeSignal.notify_all();
}

bool SdlBackend::QuitRequested() const {
    return _quit || _events->QuitRequested();
}

ITextureLoader& SdlBackend::Textures() {
    return _graphics->Textures();
}

glm::ivec2 SdlBackend::ScreenSize() const {
    return glm::ivec2(_world.ScreenSize());
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    UpdateScreenSize();
    _graphics->Draw();
    // What this drew is not on the window yet: the next frame shows the whole back buffer.
    _mustPresent = true;
    _presentWhole = true;
    return _graphics->SavePng(path, ScreenSize());
}

} // namespace cardroom::engine
