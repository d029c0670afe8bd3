// cardroom: the game client.
//
//   cardroom [--data-dir DIR] [--config FILE] [--server HOST:PORT] [--editor] [--headless] [--size WxH]
//            [--screenshot FILE] [--quit-after SECONDS] [--assets DIR] [--log-dir DIR]
//            [--autoplay N [--autoplay-table small|medium|big|bonus] [--autoplay-language English|Russian]]
//            [--screenshot-dir DIR] [--stats]
//
// It opens the window, builds the application and walks from the preloading scene to the loading scene
// and on. Settings (server host, CA file, ...) come from --config, else <data dir>/settings.toml, then the
// environment; the defaults point at the local server.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Application.h"
#include "autoplay/Autoplay.h"
#include "autoplay/AutoplayBackend.h"
#include "autoplay/RunStatistics.h"
#include "autoplay/ViewScreenshots.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio_sdl/SdlMixerAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/log/Log.h"
#include "engine/process/QuitSignals.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/runtime/StartupTrace.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/storage/DataDirectory.h"
#include "log/Lumbermill.h"

namespace {

using namespace cardroom;

struct Arguments {
    std::optional<std::string> dataDirectory;
    std::optional<std::string> configFile;
    std::optional<std::string> server;
    std::optional<std::string> assets;
    std::optional<std::string> logDirectory;
    bool editor = false;
    bool headless = false;
    std::string size = "1280x720";
    std::string screenshot;
    std::optional<double> quitAfterSeconds;
    std::optional<int> autoplayMatches;
    std::string autoplayTable = "small";
    std::string autoplayLanguage = "English";
    std::string screenshotDirectory;
    bool stats = false;
    int width = 1280;
    int height = 720;
};

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

// The assets of an installed game sit in <prefix>/share/cardroom beside <prefix>/games (or bin); a build
// tree's program uses the source tree's folder.
std::filesystem::path DefaultAssetsDirectory() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = program.parent_path().parent_path() / "share" / "cardroom";
        if (std::filesystem::exists(installed / "catalogue.json", ec)) {
            return installed;
        }
    }
    return CARDROOM_ASSETS_DIR;
}

// "HOST:PORT", "[IPv6]:PORT".
bool ParseServerAddress(const std::string& text, std::string& host, int& port) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        return false;
    }
    host = text.substr(0, colon);
    if (host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    const std::string digits = text.substr(colon + 1);
    if (host.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    port = std::stoi(digits);
    return port > 0 && port < 65536;
}

app::ApplicationOptions MakeOptions(const Arguments& args) {
    app::ApplicationOptions options;
    options.assetsDirectory = args.assets ? std::filesystem::path(*args.assets) : DefaultAssetsDirectory();
    engine::Log::Info("Assets from " + options.assetsDirectory.string());
    engine::SettingsSources sources;
    if (args.configFile) {
        sources.configFile = *args.configFile;
    }
    sources.dataDirectory = engine::DataDirectory::Path();
    options.settings = engine::SettingsLoader::Load(sources).settings;
    if (args.server) {
        ParseServerAddress(*args.server, options.settings.server.host, options.settings.server.port);
    }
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

// Whether the frames go through the autoplay's backend: the autoplay itself, the screenshots of opened views or
// the run's statistics.
bool IsDriven(const Arguments& args) {
    return args.autoplayMatches.has_value() || !args.screenshotDirectory.empty() || args.stats;
}

// Builds the application on the backend and runs it: the frames, or the autoplay's matches; then the
// statistics. `onLoop` adds what the backend needs of the loop (the SDL audio's delayed opening).
template <class Backend>
int RunApplication(engine::World& world, Backend& backend, engine::IClock& clock, const Arguments& args,
                   autoplay::AutoplayBackend::IdleWait idleWait,
                   const std::function<engine::Subscription(engine::FrameLoop&)>& onLoop = {}) {
    autoplay::AutoplayBackend driven(backend, world, idleWait);
    engine::IPlatformBackend& platform =
        IsDriven(args) ? static_cast<engine::IPlatformBackend&>(driven) : static_cast<engine::IPlatformBackend&>(backend);
    engine::FrameLoop loop(platform, engine::MainThreadDispatcher::Main(), clock);
    engine::Subscription loopExtra = onLoop ? onLoop(loop) : engine::Subscription();
    app::Application application(world, backend.Textures(), loop, MakeOptions(args));
    if (!application.Start()) {
        return 1;
    }
    std::optional<autoplay::ViewScreenshots> screenshots;
    if (!args.screenshotDirectory.empty()) {
        screenshots.emplace(
            args.screenshotDirectory, [&backend](const std::string& path) { return backend.SaveScreenshot(path); },
            &driven);
    }
    autoplay::RunStatistics statistics(driven);
    int result = 0;
    if (args.autoplayMatches) {
        autoplay::AutoplayHost host;
        host.applicationContext = [&application]() -> engine::Context& { return application.ApplicationContext(); };
        host.sceneContext = [&application](const std::string& name) { return application.SceneContext(name); };
        host.activeScene = [&application] { return application.Scenes().ActiveSceneName(); };
        autoplay::AutoplayOptions options;
        options.matches = *args.autoplayMatches;
        options.table = args.autoplayTable;
        options.language = args.autoplayLanguage;
        autoplay::Autoplay player(world, loop, driven, statistics, std::move(host), options);
        player.OnProgress([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
        const bool played = player.Run();
        std::printf("%s\n", player.SummaryLine().c_str());
        for (const std::string& fault : player.Faults()) {
            std::fprintf(stderr, "autoplay: fault: %s\n", fault.c_str());
        }
        if (!played && !args.screenshotDirectory.empty()) {
            // The screen as it was when the fault was found.
            backend.SaveScreenshot((std::filesystem::path(args.screenshotDirectory) / "fault.png").string());
        }
        result = played ? 0 : 1;
    } else {
        result = Run(backend, loop, args);
    }
    if (screenshots && screenshots->Failed() > 0) {
        std::fprintf(stderr, "cardroom: %d screenshots could not be written to %s\n", screenshots->Failed(),
                     args.screenshotDirectory.c_str());
        result = result == 0 ? 1 : result;
    }
    if (args.stats) {
        for (const std::string& line : statistics.Lines()) {
            std::printf("%s\n", line.c_str());
        }
    }
    std::fflush(stdout);
    return result;
}

int RunClient(const Arguments& args) {
    engine::DataDirectory::Initialize(
        args.dataDirectory ? std::optional<std::filesystem::path>(*args.dataDirectory) : std::nullopt);
    engine::LogOptions logOptions;
    logOptions.fileDirectory =
        args.logDirectory ? std::filesystem::path(*args.logDirectory) : engine::DataDirectory::StatePath();
    engine::Log::Configure(logOptions);
    // The engine's log speaks in a debug build and in the editor only; otherwise warnings and errors go to
    // the log file alone.
    engine::Log::SetEnabled(kDebugBuild || args.editor);
    // SIGINT and SIGTERM end the loop like closing the window.
    engine::QuitSignals::Install();

    engine::World world;
    if (args.headless) {
        engine::HeadlessBackendOptions backendOptions;
        backendOptions.width = args.width;
        backendOptions.height = args.height;
        engine::HeadlessBackend backend(world, backendOptions);
        // The autoplay plays against a server in real time; otherwise the clock is virtual.
        engine::RealClock realClock;
        engine::IClock& clock =
            args.autoplayMatches ? static_cast<engine::IClock&>(realClock) : static_cast<engine::IClock&>(backend.Clock());
        return RunApplication(world, backend, clock, args, autoplay::AutoplayBackend::IdleWait::Own);
    }
    engine::SdlBackendOptions backendOptions;
    backendOptions.title = "Cardroom";
    const std::filesystem::path assets =
        args.assets ? std::filesystem::path(*args.assets) : DefaultAssetsDirectory();
    backendOptions.iconPath = (assets / "icons" / "hicolor" / "64x64" / "apps" / "cardroom.png").string();
    backendOptions.width = args.width;
    backendOptions.height = args.height;
    engine::SdlBackend backend(world, backendOptions);
    engine::RealClock clock;
    // Opening the audio output takes a tenth of a second or more (the system's sound servers are asked in
    // turn), so it waits until the first frame is on the screen. Nothing plays or loads a sound before the
    // preloading scene's wait is over.
    const auto openAudio = [](engine::FrameLoop& loop) {
        return loop.Timers().AfterFrames(2, [] {
            engine::AudioOutput::Install(engine::OpenAudioDeviceOrSilent());
            engine::StartupTrace::Mark("audio");
        });
    };
    const int result =
        RunApplication(world, backend, clock, args, autoplay::AutoplayBackend::IdleWait::Backend, openAudio);
    engine::AudioOutput::Install(nullptr);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    engine::StartupTrace::Mark("main");
    Arguments args;
    CLI::App cli{"Cardroom: the card game client"};
    cli.set_version_flag("--version", "cardroom " + engine::SystemInfo::ApplicationVersion());
    cli.add_option("--data-dir", args.dataDirectory,
                   "Persistent data directory (default: $XDG_DATA_HOME/cardroom, ~/.local/share/cardroom)");
    cli.add_option("--config", args.configFile, "Settings file (TOML; default: <data dir>/settings.toml)");
    cli.add_option("--server", args.server,
                   "The game server's address, HOST:PORT (default: the settings' [server], 127.0.0.1:8443)")
        ->check([](const std::string& text) {
            std::string host;
            int port = 0;
            return ParseServerAddress(text, host, port) ? std::string()
                                                        : "expected HOST:PORT, e.g. 127.0.0.1:8443";
        });
    cli.add_flag("--editor", args.editor, "Developer mode: traffic logs and the development sign-in");
    cli.add_flag("--headless", args.headless,
                 "No window: render offscreen on a virtual clock (with --quit-after)");
    cli.add_option("--size", args.size, "Window size, WxH")->capture_default_str();
    cli.add_option("--screenshot", args.screenshot, "Write a PNG of the last frame when the client stops");
    cli.add_option("--quit-after", args.quitAfterSeconds, "Stop after this many seconds");
    cli.add_option(
        "--assets", args.assets,
        "Folder of catalogue.json (default: <prefix>/share/cardroom of an installed game, else the "
        "source tree's assets)");
    cli.add_option("--log-dir", args.logDirectory,
                   "Folder of cardroom.log (default: $XDG_STATE_HOME/cardroom, ~/.local/state/cardroom)");
    cli.add_option("--autoplay", args.autoplayMatches,
                   "Play this many whole matches by itself through the screens, then quit (exit 0 without a fault)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--autoplay-table", args.autoplayTable, "The autoplay's table")
        ->check(CLI::IsMember({"small", "medium", "big", "bonus"}))
        ->capture_default_str();
    cli.add_option("--autoplay-language", args.autoplayLanguage, "The autoplay's choice on the language screen")
        ->check(CLI::IsMember({"English", "Russian"}))
        ->capture_default_str();
    cli.add_option("--screenshot-dir", args.screenshotDirectory,
                   "Write a PNG each time a screen, pop-up or panel finishes opening (0007-LobbyScreen.png)");
    cli.add_flag("--stats", args.stats,
                 "At exit, print the frame CPU, peak memory, move round trip and start-up figures");
    try {
        cli.parse(argc, argv);
        if (std::sscanf(args.size.c_str(), "%dx%d", &args.width, &args.height) != 2 || args.width <= 0 ||
            args.height <= 0) {
            throw CLI::ValidationError("--size", "expected WxH, e.g. 1280x720");
        }
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    if (args.headless && !args.quitAfterSeconds && !args.autoplayMatches) {
        // A headless run on a virtual clock needs an end.
        args.quitAfterSeconds = 10.0;
    }
    try {
        return RunClient(args);
    } catch (const engine::NoDisplayError& e) {
        std::fprintf(
            stderr,
            "cardroom: %s.\nStart it in a desktop session, or run it without a window: cardroom --headless\n",
            e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cardroom: %s\n", e.what());
        return 1;
    }
}
