/*
 * Runs a world without a window, drawing with SDL's software renderer into one offscreen surface
 * and playing back queued input. The Inject methods fill _frames, which holds one event list per
 * coming frame; PollEvents takes one list off the front and passes it to the world's InputSystem.
 * Captures and screenshots draw first, because Render may only have prepared the picture.
 */
#include "engine/backends/headless/HeadlessBackend.h"

#include <algorithm>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backends/sdl/SdlGraphics.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/process/ApplicationEvents.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {

HeadlessBackend::HeadlessBackend(World& world, HeadlessBackendOptions options)
    : _world(world), _options(std::move(options)),
      _events(_options.applicationEvents != nullptr ? _options.applicationEvents
                                                    : &ApplicationEvents::Main()),
      _size(_options.width, _options.height) {
    // A maximum below the first size has no effect: width 1280 with maxWidth 0 gives 1280, with
    // maxWidth 1920 gives 1920.
    const int capacityW = std::max(_options.width, _options.maxWidth);
    const int capacityH = std::max(_options.height, _options.maxHeight);
    // ARGB8888 is the software renderer's own texture format: blits then need no conversion.
    _surface = SDL_CreateRGBSurfaceWithFormat(0, capacityW, capacityH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface == nullptr) {
        throw std::runtime_error(std::string("Cannot make the offscreen surface: ") + SDL_GetError());
    }
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (_renderer == nullptr) {
        // The destructor does not run when a constructor throws, so the surface is freed by hand
        // here.
        SDL_FreeSurface(_surface);
        throw std::runtime_error(std::string("Cannot make the software renderer: ") + SDL_GetError());
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    _graphics = std::make_unique<SdlGraphics>(_renderer, _world, _options.fontPath);
    // Pictures are decoded when a frame is first rasterised with them, so a run that draws only for its
    // screenshots holds no pixels it never draws.
    _graphics->Textures().DeferDecoding(!_options.rasterizeEveryFrame);
    _world.SetScreenSize(glm::vec2(_size));
}

HeadlessBackend::~HeadlessBackend() {
    // Goes first because it was built on the renderer, which in turn draws into the surface; left
    // to member destruction it would outlive both.
    _graphics.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
}

// The surface is not made again, so its size is the upper limit. A size out of range throws before
// anything changes.
void HeadlessBackend::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || width > _surface->w || height > _surface->h) {
        throw std::invalid_argument("Headless screen size out of range");
    }
    _size = {width, height};
    _world.SetScreenSize(glm::vec2(_size));
}

// Index 0 is the list the next PollEvents delivers. Missing lists are added empty, and an empty
// one still uses up a frame.
std::vector<HeadlessBackend::Injected>& HeadlessBackend::Frame(std::size_t index) {
    while (_frames.size() <= index) {
        _frames.emplace_back();
    }
    return _frames[index];
}

void HeadlessBackend::InjectPointerDown(glm::vec2 p, int id) {
    Frame(0).push_back({Kind::Down, id, p});
}
void HeadlessBackend::InjectPointerMove(glm::vec2 p, int id) {
    Frame(0).push_back({Kind::Move, id, p});
}
void HeadlessBackend::InjectPointerUp(glm::vec2 p, int id) {
    Frame(0).push_back({Kind::Up, id, p});
}

void HeadlessBackend::InjectTap(glm::vec2 p, int id) {
    auto& frame = Frame(0);
    frame.push_back({Kind::Down, id, p});
    frame.push_back({Kind::Up, id, p});
}

// Events are added after those the frames already hold. With 5 steps from x = 0 to x = 100, frame
// 0 presses, frames 1 to 5 move to 20, 40, 60, 80 and 100, and frame 6 releases. A count below one
// becomes one.
void HeadlessBackend::InjectDrag(glm::vec2 from, glm::vec2 to, int steps, int id) {
    steps = std::max(1, steps);
    Frame(0).push_back({Kind::Down, id, from});
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Frame(static_cast<std::size_t>(i)).push_back({Kind::Move, id, from + (to - from) * t});
    }
    Frame(static_cast<std::size_t>(steps) + 1).push_back({Kind::Up, id, to});
}

std::optional<glm::vec2> HeadlessBackend::ScreenPointOf(const Node& node) const {
    // Brings the layout up to date before the corners are read, so that the point matches the
    // node's present place.
    _world.UpdateLayout();
    if (const auto* rect = node.GetComponent<RectTransform>()) {
        const auto corners = rect->WorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }
    if (const Camera* camera = _world.MainCamera()) {
        return camera->WorldToScreenPoint(node.Position());
    }
    return std::nullopt;
}

bool HeadlessBackend::InjectTapOn(const Node& node, int pointerId) {
    const auto point = ScreenPointOf(node);
    if (point) {
        InjectTap(*point, pointerId);
    }
    return point.has_value();
}

void HeadlessBackend::InjectKey(Key key) {
    Frame(0).push_back({Kind::KeyDown, 0, glm::vec2(0.0f), key});
}

void HeadlessBackend::PollEvents() {
    InputSystem& input = _world.Input();
    input.BeginFrame();
    _events->PollQuitSignal();
    _world.SetScreenSize(glm::vec2(_size));
    if (_frames.empty()) {
        return;
    }
    // The list leaves the queue before delivery, so input injected by a handler lands in the next
    // frame and cannot disturb this loop.
    const std::vector<Injected> events = std::move(_frames.front());
    _frames.pop_front();
    for (const Injected& e : events) {
        switch (e.kind) {
        case Kind::Down:
            input.PointerDown(e.pointerId, e.point);
            break;
        case Kind::Move:
            input.PointerMove(e.pointerId, e.point);
            break;
        case Kind::Up:
            input.PointerUp(e.pointerId, e.point);
            break;
        case Kind::KeyDown:
            input.KeyDown(e.key);
            break;
        }
    }
}

void HeadlessBackend::Render() {
    _world.SetScreenSize(glm::vec2(_size));
    if (_options.rasterizeEveryFrame) {
        _graphics->Draw();
    } else {
        _graphics->Prepare();
    }
}

// Draws without polling, so a capture shows the current state and uses up no queued frame.
void HeadlessBackend::DrawNow() {
    _world.SetScreenSize(glm::vec2(_size));
    _graphics->Draw();
}

void HeadlessBackend::WaitForEvents(std::chrono::milliseconds) {
}

ITextureLoader& HeadlessBackend::Textures() {
    return _graphics->Textures();
}

std::vector<std::uint8_t> HeadlessBackend::CapturePixels() {
    DrawNow();
    // The surface may be larger than the screen, so the size in use is passed along.
    return _graphics->ReadPixels(_size);
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) {
    DrawNow();
    return _graphics->SavePng(path, _size);
}

} // namespace cardroom::engine
