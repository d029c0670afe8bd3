// cardroom-demo: the engine's demonstration scene in a window, or headless with a screenshot.
//
//   cardroom-demo [--headless] [--frames N] [--screenshot file.png] [--assets dir] [--size WxH]
//
// In a window it runs until closed (or for N frames); the button turns the cards over, the toggle turns them
// all face up or down, and a tap on a card is logged.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/backends/demo/DemoScene.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/log/Log.h"
#include "engine/process/QuitSignals.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scenegraph/World.h"

namespace {

using namespace cardroom::engine;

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
    FrameLoop loop(backend, MainThreadDispatcher::Main(), backend.Clock());
    Subscription update = loop.OnUpdate([&scene](float delta) { scene.Update(delta); });
    loop.RunFrames(static_cast<int>(args.frames.value_or(1)));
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
    // SIGINT and SIGTERM end the loop like closing the window (and the screenshot is still taken).
    QuitSignals::Install();
    SdlBackend backend(world, options);
    DemoScene scene(world, backend.Textures(), args.assets);
    RealClock clock;
    FrameLoop loop(backend, MainThreadDispatcher::Main(), clock);

    // The cards are updated only while they turn, so that the loop sleeps when nothing moves.
    Subscription turning;
    scene.OnTurnStarted.AddListener([&] {
        turning = loop.OnUpdate([&](float delta) {
            if (!scene.Update(delta)) {
                turning = Subscription();
            }
        });
    });
    if (args.frames) {
        // A fixed number of frames (for a screenshot): keep every frame busy.
        Subscription busy = loop.OnUpdate([](float) {});
        loop.RunFrames(static_cast<int>(*args.frames));
    } else {
        loop.Run();
    }
    if (!args.screenshot.empty() && !backend.SaveScreenshot(args.screenshot)) {
        return 1;
    }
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
