// One frame of the engine (update, layout, draw list and drawing) with moving card sprites (200, or 39 as at
// a full table) over an opaque felt and under a full canvas, on the headless backend and on the SDL window
// backend (the software renderer, and the renderer SDL picks: under Xvfb Mesa's llvmpipe, which draws on
// threads of its own) at 1920x1080 and 1280x720; each window case counts the CPU of the main thread and of
// the whole process (all threads) per frame and the share of the screen's pixels drawn, each frame drawn only
// where it changed and, for comparison, whole (and once with the felt blended). And the CPU an idle window
// uses over 10 seconds (it must sleep in the event wait, not spin).
//
//   bench_engine_frame                          (all; the window ones need a display: xvfb-run, or offscreen)
//   bench_engine_frame --benchmark_filter=Idle

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlGraphics.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/Rotation.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "engine/scenegraph/World.h"

namespace {

using namespace cardroom::engine;

// The repository's pictures: CARDROOM_SOURCE_DIR, else found from this file's own path.
std::filesystem::path AssetsDir() {
    const char* source = std::getenv("CARDROOM_SOURCE_DIR");
    const std::filesystem::path root = source != nullptr
                                           ? std::filesystem::path(source)
                                           : std::filesystem::path(__FILE__).parent_path().parent_path();
    return root / "assets/demo";
}

const std::filesystem::path kAssets = AssetsDir();

Node& UiNode(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    Node& node = parent.CreateChild(name);
    auto& rect = RectTransform::Of(node);
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return node;
}

// 200 card sprites and a HUD-like canvas: 16 texts, a row of buttons, a scroll list of 20 rows, a radial
// timer.
class BenchScene {
public:
    BenchScene(World& world, ITextureLoader& textures, int cardCount = 200) : _world(world) {
        Node& camera = world.CreateNode("Main Camera");
        camera.SetPosition({0, 0, -10});
        camera.AddComponent<Camera>();
        // The table's felt: an opaque picture over the whole screen, behind everything (as the gameplay
        // scene's).
        std::vector<std::uint8_t> felt(64 * 36 * 4);
        for (std::size_t i = 0; i < felt.size(); i += 4) {
            felt[i] = 20;
            felt[i + 1] = static_cast<std::uint8_t>(90 + (i / 4) % 7);
            felt[i + 2] = 40;
            felt[i + 3] = 255;
        }
        Node& table = world.CreateNode("Table");
        auto& tableCanvas = table.AddComponent<Canvas>();
        tableCanvas.SetSortingOrder(-100);
        tableCanvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        UiNode(table, "Felt", {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& feltRect = RectTransform::Of(*table.Find("Felt"));
        feltRect.SetAnchors({0, 0}, {1, 1});
        feltRect.SetSizeDelta({0, 0});
        table.Find("Felt")->AddComponent<Image>().SetSprite(
            Sprite::FromTexture(textures.FromPixels(64, 36, felt)));
        const Sprite back = Sprite::FromTexture(textures.Load((kAssets / "card_back.png").string()));
        const Sprite face = Sprite::FromTexture(textures.Load((kAssets / "card_AS.png").string()));
        Node& cards = world.CreateNode("Cards");
        for (int i = 0; i < cardCount; ++i) {
            Node& card = cards.CreateChild("Card" + std::to_string(i));
            card.SetLocalScale({0.6f, 0.6f, 1.0f});
            auto& renderer = card.AddComponent<SpriteRenderer>(i % 2 == 0 ? back : face);
            renderer.SetSortingOrder(i);
            _cards.push_back(&card);
        }
        Node& hud = world.CreateNode("Hud");
        hud.AddComponent<Canvas>().SetSortingOrder(10);
        hud.AddComponent<GraphicRaycaster>();
        const Sprite button = Sprite::FromTexture(textures.Load((kAssets / "button.png").string()));
        for (int i = 0; i < 8; ++i) {
            Text& en = UiNode(hud, "En" + std::to_string(i), {0, 1}, {320, -40.0f - 50 * i}, {600, 50})
                           .AddComponent<Text>();
            en.SetText("Gold <color=#FFD54A>" + std::to_string(1000 * i) + "</color> Level " +
                       std::to_string(i));
            Text& ru = UiNode(hud, "Ru" + std::to_string(i), {1, 1}, {-320, -40.0f - 50 * i}, {600, 50})
                           .AddComponent<Text>();
            ru.SetText("Серебро " + std::to_string(500 * i) + " ♠ ♥ ♦ ♣");
            ru.SetAlignment(TextAnchor::UpperRight);
        }
        Node& row = UiNode(hud, "Buttons", {0.5f, 0}, {0, 80}, {1200, 90});
        row.AddComponent<HorizontalLayoutGroup>().SetSpacing(20);
        for (int i = 0; i < 5; ++i) {
            Node& b = UiNode(row, "Button" + std::to_string(i), {0, 1}, {0, 0}, {220, 80});
            b.AddComponent<Image>().SetSprite(button);
            b.AddComponent<Button>();
            Text& label = UiNode(b, "Label", {0.5f, 0.5f}, {0, 0}, {220, 80}).AddComponent<Text>();
            label.SetText("Play " + std::to_string(i));
            label.SetAlignment(TextAnchor::MiddleCenter);
        }
        Node& scroll = UiNode(hud, "Scroll", {1, 0.5f}, {-250, 0}, {400, 500});
        scroll.AddComponent<Image>().SetColor({0, 0, 0, 0.4f});
        scroll.AddComponent<RectMask2D>();
        Node& content = UiNode(scroll, "Content", {0.5f, 1}, {0, -600}, {380, 1200});
        scroll.AddComponent<ScrollRect>().SetContent(&RectTransform::Of(content));
        for (int i = 0; i < 20; ++i) {
            Node& item =
                UiNode(content, "Item" + std::to_string(i), {0.5f, 1}, {0, -30.0f - 60 * i}, {360, 54});
            item.AddComponent<Image>().SetColor({0.2f, 0.3f, 0.5f, 1});
            UiNode(item, "Label", {0.5f, 0.5f}, {0, 0}, {340, 50})
                .AddComponent<Text>()
                .SetText("Row " + std::to_string(i));
        }
        Image& timer = UiNode(hud, "Timer", {0.5f, 1}, {0, -80}, {100, 100}).AddComponent<Image>();
        timer.SetType(ImageType::Filled);
        timer.SetFillMethod(FillMethod::Radial360);
        _timer = &timer;
    }

    // Every card (or the first `moving` ones; the others lie where they were put first) moves along its own
    // circle (and, when turning, turns about y with a tilt, which the software renderer can no longer draw
    // as a scaled blit); the timer runs down.
    void Update(float time, bool turning, std::size_t moving = SIZE_MAX) {
        for (std::size_t i = 0; i < _cards.size(); ++i) {
            if (i >= moving && _placed) {
                continue;
            }
            const float phase = time + static_cast<float>(i) * 0.37f;
            _cards[i]->SetLocalPosition({std::cos(phase) * 7.0f, std::sin(phase * 1.3f) * 4.0f, 0.0f});
            if (turning) {
                _cards[i]->SetLocalRotation(EulerToQuat({0.0f, std::fmod(phase * 90.0f, 360.0f), 5.0f}));
            }
        }
        _timer->SetFillAmount(std::fmod(time, 1.0f));
        _placed = true;
    }

private:
    World& _world;
    std::vector<Node*> _cards;
    Image* _timer = nullptr;
    bool _placed = false;
};

template <class Backend> void RunFrames(benchmark::State& state, Backend& backend, World& world) {
    BenchScene scene(world, backend.Textures());
    float time = 0.0f;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        backend.PollEvents();
        scene.Update(time, state.range(0) != 0);
        backend.Render();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FrameHeadless(benchmark::State& state) {
    World world;
    HeadlessBackendOptions options;
    options.rasterizeEveryFrame = true;
    HeadlessBackend backend(world, options);
    RunFrames(state, backend, world);
}
BENCHMARK(BM_FrameHeadless)->ArgName("turning")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The engine's own share of a frame: update, layout and the draw list, without rasterising (a headless frame
// in tests, which draws pixels only for screenshots).
void BM_FrameDrawListOnly(benchmark::State& state) {
    World world;
    HeadlessBackend backend(world);
    BenchScene scene(world, backend.Textures());
    SceneRenderer renderer;
    DrawList list;
    float time = 0.0f;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        scene.Update(time, true);
        renderer.Build(world, list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["items"] = static_cast<double>(list.Items().size());
}
BENCHMARK(BM_FrameDrawListOnly)->Unit(benchmark::kMicrosecond);

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// SDL's X11 driver, started and stopped again for each window, at times cannot reach the display again under
// load: held started for the whole run, it is started once.
void KeepVideoStarted() {
    static const bool started = [] {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }();
    (void)started;
}

// Arguments: turning, cards, height (1080: 1920x1080, 720: 1280x720), the felt blended (1) or not (0), each
// frame drawn whole (0) or only where it changed (1, where the renderer keeps its frame), and how many of the
// cards move (0: all; a card dealt or played moves while the others lie still).
void RunWindowFrames(benchmark::State& state) {
    KeepVideoStarted();
    World world;
    SdlBackendOptions options;
    options.height = static_cast<int>(state.range(2));
    options.width = options.height * 16 / 9;
    SdlBackend backend(world, options);
    backend.Graphics().SetOpaqueWithoutBlending(state.range(3) == 0);
    backend.Graphics().SetPartialRedraw(state.range(4) != 0);
    state.SetLabel(backend.RendererName());
    BenchScene scene(world, backend.Textures(), static_cast<int>(state.range(1)));
    const std::size_t moving = state.range(5) > 0 ? static_cast<std::size_t>(state.range(5)) : SIZE_MAX;
    float time = 0.0f;
    // Untimed frames first: the rasteriser compiles its shaders in the first frames, on the main thread.
    for (int i = 0; i < 60; ++i) {
        time += 1.0f / 60.0f;
        backend.PollEvents();
        scene.Update(time, state.range(0) != 0, moving);
        backend.Render();
    }
    const double thread0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    double drawn = 0.0;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        backend.PollEvents();
        scene.Update(time, state.range(0) != 0, moving);
        backend.Render();
        drawn += static_cast<double>(backend.Graphics().LastFrameDrawn().pixels);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["drawn_share"] = drawn / frames / (options.width * options.height);
    state.counters["main_thread_ms"] = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0) * 1e3 / frames;
    state.counters["process_ms"] = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1e3 / frames;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

void WindowCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"turning", "cards", "height", "felt_blended", "partial", "moving"});
    for (int height : {1080, 720}) {
        for (int cards : {39, 200}) {
            for (int partial : {0, 1}) {
                b->Args({0, cards, height, 0, partial, 0});
            }
        }
        for (int partial : {0, 1}) {
            b->Args({0, 39, height, 0, partial, 3});
        }
    }
    b->Args({0, 39, 1080, 1, 0, 0});
    b->Args({1, 39, 1080, 0, 0, 0});
    b->Args({1, 39, 1080, 0, 1, 0});
    // A set number of frames: one window per case.
    b->Iterations(150)->UseRealTime()->Unit(benchmark::kMillisecond);
}

void BM_FrameSdlSoftwareWindow(benchmark::State& state) {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    RunWindowFrames(state);
}
BENCHMARK(BM_FrameSdlSoftwareWindow)->Apply(WindowCases);

// The renderer SDL picks for the window (OpenGL; under Xvfb that is Mesa's llvmpipe on the CPU).
void BM_FrameSdlDefaultRendererWindow(benchmark::State& state) {
    unsetenv("SDL_RENDER_DRIVER");
    RunWindowFrames(state);
}
BENCHMARK(BM_FrameSdlDefaultRendererWindow)->Apply(WindowCases);

// An idle window for 10 seconds, after its frame was drawn: the loop only polls and waits for the next event
// with a long timeout, as the frame loop does when no tween, input or timer is due. Reports the process's CPU
// time as a share of the wall time, and how often the wait returned.
void BM_IdleWindowCpu(benchmark::State& state) {
    World world;
    SdlBackend backend(world);
    BenchScene scene(world, backend.Textures());
    scene.Update(0.0f, true);
    backend.PollEvents();
    backend.Render();
    for (auto _ : state) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        long frames = 0;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            backend.PollEvents();
            ++frames;
            backend.WaitForEvents(std::chrono::milliseconds(1000));
        }
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        const double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
                           seconds(before.ru_stime);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["wakeups"] = static_cast<double>(frames);
    }
    state.SetLabel(backend.RendererName());
}
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
