// cardroom-demo: the engine's demonstration scene in a window, or headless with a screenshot.
//
//   cardroom-demo [--headless] [--frames N] [--screenshot file.png] [--assets dir] [--size WxH]
//
// In a window it runs until closed (or for N frames); the button turns the cards over, the toggle turns them
// all face up or down, and a tap on a card is counted in the log.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/backends/demo/DemoScene.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/log/Log.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scene/World.h"

namespace {

using namespace cardroom::engine;
using Clock = std::chrono::steady_clock;

struct Arguments {
    bool headless = false;
    std::optional<long> frames;
    std::string screenshot;
    std::string assets = CARDROOM_DEMO_ASSETS;
    int width = 1280;
    int height = 720;
};

bool Parse(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--headless") {
            args.headless = true;
        } else if (arg == "--frames") {
            const char* v = next();
            if (v == nullptr) {
                return false;
            }
            args.frames = std::strtol(v, nullptr, 10);
        } else if (arg == "--screenshot") {
            const char* v = next();
            if (v == nullptr) {
                return false;
            }
            args.screenshot = v;
        } else if (arg == "--assets") {
            const char* v = next();
            if (v == nullptr) {
                return false;
            }
            args.assets = v;
        } else if (arg == "--size") {
            const char* v = next();
            if (v == nullptr || std::sscanf(v, "%dx%d", &args.width, &args.height) != 2) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

int RunHeadless(const Arguments& args) {
    World world;
    HeadlessBackendOptions options;
    options.width = args.width;
    options.height = args.height;
    HeadlessBackend backend(world, options);
    DemoScene scene(world, backend.Textures(), args.assets);
    const long frames = args.frames.value_or(1);
    for (long i = 0; i < frames; ++i) {
        backend.PollEvents();
        MainThreadDispatcher::Main().Drain();
        scene.Update(1.0f / 60.0f);
        backend.Clock().Advance(Seconds(1.0 / 60.0));
        backend.Render();
    }
    if (!args.screenshot.empty() && !backend.SaveScreenshot(args.screenshot)) {
        return 1;
    }
    return 0;
}

int RunWindow(const Arguments& args) {
    World world;
    SdlBackendOptions options;
    options.title = "Cardroom engine demonstration";
    options.width = args.width;
    options.height = args.height;
    SdlBackend backend(world, options);
    DemoScene scene(world, backend.Textures(), args.assets);
    int lastTaps = 0;
    MainThreadDispatcher::Main().SetWakeUpHandler([&backend] { backend.Wake(); });

    constexpr auto kFrame = std::chrono::microseconds(1'000'000 / 60);
    auto last = Clock::now();
    long frame = 0;
    while (!backend.QuitRequested()) {
        const auto start = Clock::now();
        const float delta = std::min(std::chrono::duration<float>(start - last).count(), 0.1f);
        last = start;
        backend.PollEvents();
        MainThreadDispatcher::Main().Drain();
        const bool animating = scene.Update(delta);
        backend.Render();
        ++frame;
        if (scene.CardTaps() != lastTaps) {
            lastTaps = scene.CardTaps();
            Log::Info("Card taps: " + std::to_string(lastTaps));
        }
        if (args.frames && frame >= *args.frames) {
            break;
        }
        const auto busyUntil = start + kFrame;
        if (animating || args.frames) {
            // Capped at 60 frames a second while something moves.
            backend.WaitForEvents(
                std::chrono::duration_cast<std::chrono::milliseconds>(busyUntil - Clock::now()));
            std::this_thread::sleep_until(busyUntil);
        } else {
            // Idle: sleep until an event arrives.
            backend.WaitForEvents(std::chrono::milliseconds(1000));
        }
    }
    if (!args.screenshot.empty() && !backend.SaveScreenshot(args.screenshot)) {
        return 1;
    }
    MainThreadDispatcher::Main().SetWakeUpHandler(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!Parse(argc, argv, args)) {
        std::fprintf(
            stderr,
            "usage: %s [--headless] [--frames N] [--screenshot file.png] [--assets dir] [--size WxH]\n",
            argv[0]);
        return 2;
    }
    try {
        return args.headless ? RunHeadless(args) : RunWindow(args);
    } catch (const std::exception& e) {
        Log::Error(std::string("cardroom-demo: ") + e.what());
        return 1;
    }
}
