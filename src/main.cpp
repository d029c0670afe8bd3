// cardroom: the game client.
//
//   cardroom [--data-dir DIR] [--config FILE] [--editor] [--headless] [--size WxH]
//            [--screenshot FILE] [--quit-after SECONDS] [--assets DIR]
//
// It opens the window, builds the application and walks from the preloading scene to the loading scene
// and on. Settings (server host, CA file, ...) come from --config, else <data dir>/settings.toml, then the
// environment; the defaults point at the local server.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Application.h"
#include "app/log/Lumbermill.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio_sdl/SdlMixerAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/log/Log.h"
#include "engine/platform/QuitSignals.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/scene/World.h"
#include "engine/settings/Settings.h"
#include "engine/storage/DataDirectory.h"

namespace {

using namespace cardroom;

struct Arguments {
    std::optional<std::string> dataDirectory;
    std::optional<std::string> configFile;
    std::string assets = CARDROOM_ASSETS_DIR;
    bool editor = false;
    bool headless = false;
    std::string size = "1280x720";
    std::string screenshot;
    std::optional<double> quitAfterSeconds;
    int width = 1280;
    int height = 720;
};

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

app::ApplicationOptions MakeOptions(const Arguments& args) {
    app::ApplicationOptions options;
    options.assetsDirectory = args.assets;
    engine::SettingsSources sources;
    if (args.configFile) {
        sources.configFile = *args.configFile;
    }
    sources.dataDirectory = engine::DataDirectory::Path();
    options.settings = engine::SettingsLoader::Load(sources).settings;
    options.isEditor = args.editor;
    options.isDebugBuild = kDebugBuild || args.editor;
    return options;
}

// Runs the frames, then takes the screenshot if one was asked for.
template <class Backend> int Run(Backend& backend, engine::FrameLoop& loop, const Arguments& args) {
    if (args.quitAfterSeconds) {
        if (loop.Clock().IsVirtual()) {
            loop.RunFor(engine::Seconds(*args.quitAfterSeconds));
        } else {
            engine::Subscription quit =
                loop.Timers().After(engine::Seconds(*args.quitAfterSeconds), [&loop] { loop.Quit(); });
            loop.Run();
        }
    } else {
        loop.Run();
    }
    if (!args.screenshot.empty() && !backend.SaveScreenshot(args.screenshot)) {
        engine::Log::Error("cardroom: the screenshot " + args.screenshot + " could not be written");
        return 1;
    }
    return 0;
}

int RunClient(const Arguments& args) {
    engine::DataDirectory::Initialize(
        args.dataDirectory ? std::optional<std::filesystem::path>(*args.dataDirectory) : std::nullopt);
    engine::LogOptions logOptions;
    logOptions.fileDirectory = engine::DataDirectory::Path();
    engine::Log::Configure(logOptions);
    // The engine's log speaks in a debug build and in the editor only.
    engine::Log::SetEnabled(kDebugBuild || args.editor);
    // SIGINT and SIGTERM end the loop like closing the window.
    engine::QuitSignals::Install();

    engine::World world;
    if (args.headless) {
        engine::HeadlessBackendOptions backendOptions;
        backendOptions.width = args.width;
        backendOptions.height = args.height;
        engine::HeadlessBackend backend(world, backendOptions);
        engine::FrameLoop loop(backend, engine::MainThreadDispatcher::Main(), backend.Clock());
        app::Application application(world, backend.Textures(), loop, MakeOptions(args));
        if (!application.Start()) {
            return 1;
        }
        return Run(backend, loop, args);
    }
    engine::SdlBackendOptions backendOptions;
    backendOptions.title = "Cardroom";
    backendOptions.width = args.width;
    backendOptions.height = args.height;
    engine::SdlBackend backend(world, backendOptions);
    engine::AudioOutput::Install(engine::OpenAudioDeviceOrSilent());
    engine::RealClock clock;
    engine::FrameLoop loop(backend, engine::MainThreadDispatcher::Main(), clock);
    int result = 0;
    {
        app::Application application(world, backend.Textures(), loop, MakeOptions(args));
        result = application.Start() ? Run(backend, loop, args) : 1;
    }
    engine::AudioOutput::Install(nullptr);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    CLI::App cli{"Cardroom: the card game client"};
    cli.set_version_flag("--version", engine::SystemInfo::ApplicationVersion());
    cli.add_option("--data-dir", args.dataDirectory,
                   "Persistent data directory (default: $XDG_DATA_HOME/cardroom)");
    cli.add_option("--config", args.configFile, "Settings file (TOML; default: <data dir>/settings.toml)");
    cli.add_flag("--editor", args.editor, "Developer mode: traffic logs and the development sign-in");
    cli.add_flag("--headless", args.headless,
                 "No window: render offscreen on a virtual clock (with --quit-after)");
    cli.add_option("--size", args.size, "Window size, WxH")->capture_default_str();
    cli.add_option("--screenshot", args.screenshot, "Write a PNG of the last frame when the client stops");
    cli.add_option("--quit-after", args.quitAfterSeconds, "Stop after this many seconds");
    cli.add_option("--assets", args.assets, "Folder of catalogue.json")->capture_default_str();
    try {
        cli.parse(argc, argv);
        if (std::sscanf(args.size.c_str(), "%dx%d", &args.width, &args.height) != 2 || args.width <= 0 ||
            args.height <= 0) {
            throw CLI::ValidationError("--size", "expected WxH, e.g. 1280x720");
        }
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    if (args.headless && !args.quitAfterSeconds) {
        // A headless run on a virtual clock needs an end.
        args.quitAfterSeconds = 10.0;
    }
    try {
        return RunClient(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cardroom: %s\n", e.what());
        return 1;
    }
}
