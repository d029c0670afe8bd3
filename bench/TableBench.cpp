// One frame of the gameplay table with all 36 cards in flight at once between the hand's arc and the table's
// row (each card's own transitions of the shipped template, with turning), beside the same frame with the
// cards at rest: the engine's share (frame loop: dispatcher, timers, tweens; then layout and the draw list) on
// the headless backend, and whole frames drawn by SDL (headless software renderer, and a window with the
// renderer SDL picks).
//
//   bench_table                                   (the window ones need a display: xvfb-run, or offscreen)

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/Camera.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/Scene.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ViewTemplate.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/cards/CardComponents.h"
#include "gameplay/cards/CardPool.h"
#include "gameplay/cards/CardView.h"
#include "gameplay/cards/ICardView.h"
#include "shell/AssetManager.h"
#include "ui/UiComponents.h"

namespace {

using namespace cardroom;

// The repository's assets: $CARDROOM_SOURCE_DIR, else the source folder the program was built from.
std::filesystem::path Assets() {
    const char* source = std::getenv("CARDROOM_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : CARDROOM_SOURCE_DIR) / "assets";
}

// The shipped cards, the felt and the card pool, on a backend's textures; the frame loop is stepped by hand.
class TableScene {
public:
    TableScene(engine::World& world, engine::IPlatformBackend& backend, engine::ITextureLoader& textures,
               engine::IClock& clock)
        : _world(world),
          _loop(backend, engine::MainThreadDispatcher::Main(), clock, {.virtualFrameTime = engine::Seconds(1.0 / 60)},
                &_tweens),
          _catalogue({&textures, std::make_shared<engine::RecordingAudioDevice>(), &_registry, &world},
                     engine::MainThreadDispatcher::Main()),
          _assets(_catalogue), _scene(world, "Gameplay", 1) {
        _registry = engine::ComponentRegistry::WithEngineComponents();
        ui::RegisterUiComponents(_registry, _loop);
        gameplay::RegisterCardComponents(_registry);
        world.CreateNode("Main Camera").AddComponent<engine::Camera>();
        if (!_catalogue.LoadCatalogueFile(Assets() / "catalogue.json")) {
            std::abort();
        }
        std::vector<engine::AssetLocation> locations;
        for (const char* key : {"Cards", "Sprites/Felt", "Scenes/Gameplay", "CardData", "Card"}) {
            locations.push_back(*_catalogue.Locate(key));
        }
        bool loaded = false;
        _assets.LoadAssetsAsync(locations, {}, [&] { loaded = true; });
        _loop.RunUntil([&] { return loaded; }, engine::Seconds(10));
        const auto* felt = _assets.GetLoadedObjectByKey<engine::ViewTemplate>("Scenes/Gameplay");
        _scene.AddRoot(felt->Instantiate(world, nullptr, {.sprites = &_catalogue}));
        _pool = std::make_unique<gameplay::CardPool>(_assets, _catalogue, _scene);
        _pool->Initialize();
        _loop.RunUntil([&] { return _pool->Initialized().Value(); }, engine::Seconds(10));
        _row = &_scene.CreateRoot("TableCards");
        for (std::size_t i = 0; i < _pool->Cards().size(); ++i) {
            gameplay::ICardView& card = *_pool->Cards()[i];
            card.Show();
            card.Transform().SetLocalScale({0.6f, 0.6f, 1.0f});
            card.SetSortingOrder(static_cast<int>(i));
            Place(card, i, true);
        }
    }

    // Sends every card that has arrived on to its other place: to the hand's arc (face up, tilted) from the
    // table, to the table's row (two rows of 18) from the hand. With `moving` false nothing moves.
    void Step(bool moving) {
        if (moving) {
            for (std::size_t i = 0; i < _pool->Cards().size(); ++i) {
                gameplay::ICardView& card = *_pool->Cards()[i];
                auto* view = dynamic_cast<const gameplay::CardView*>(&card);
                if (view != nullptr && !view->IsMoving()) {
                    Place(card, i, card.Placement() != gameplay::CardPlacement::OnTable);
                }
            }
        }
        _loop.RunFrame();
    }

    engine::World& World() { return _world; }

private:
    void Place(gameplay::ICardView& card, std::size_t i, bool toTable) {
        const float k = static_cast<float>(i);
        if (toTable) {
            card.Transform().SetParent(_row, true);
            card.GoToPlacement(gameplay::CardPlacement::OnTable,
                               {-7.0f + 0.8f * static_cast<float>(i % 18), i < 18 ? 1.5f : -0.5f, 0.0f},
                               {0.0f, 180.0f, 0.0f}, {0.6f, 0.6f, 1.0f});
        } else {
            const float angle = glm::radians(90.0f + 8.0f - 16.0f * k / 35.0f);
            card.GoToPlacement(gameplay::CardPlacement::InHand,
                               {55.0f * std::cos(angle), -59.9f + 55.0f * std::sin(angle), 0.0f},
                               {0.0f, 180.0f, 8.0f - 16.0f * k / 35.0f}, {0.92f, 0.92f, 1.0f});
        }
    }

    engine::World& _world;
    engine::TweenManager _tweens;
    engine::TweenManager::Use _useTweens{_tweens};
    engine::FrameLoop _loop;
    engine::ComponentRegistry _registry;
    engine::AssetCatalogue _catalogue;
    shell::AssetManager _assets;
    engine::Scene _scene;
    std::unique_ptr<gameplay::CardPool> _pool;
    engine::Node* _row = nullptr;
};

// The CPU time of the whole process so far (every thread: a GL driver on the CPU draws in threads of its own).
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

template <class Frame> void RunCounted(benchmark::State& state, Frame frame) {
    const double before = ProcessCpuSeconds();
    for (auto _ : state) {
        frame();
    }
    state.counters["process_cpu_ms_per_frame"] =
        1000.0 * (ProcessCpuSeconds() - before) / static_cast<double>(state.iterations());
}

// The engine's share: the frame loop's phases and the draw list, nothing rasterised.
void BM_TableFrameEngineShare(benchmark::State& state) {
    engine::World world;
    engine::HeadlessBackend backend(world);
    TableScene table(world, backend, backend.Textures(), backend.Clock());
    engine::SceneRenderer renderer;
    engine::DrawList list;
    const bool moving = state.range(0) != 0;
    for (auto _ : state) {
        table.Step(moving);
        renderer.Build(world, list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["draw_batches"] = static_cast<double>(list.Items().size());
}
BENCHMARK(BM_TableFrameEngineShare)->ArgName("inFlight")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Whole frames drawn by SDL's software renderer into the headless surface.
void BM_TableFrameHeadlessDrawn(benchmark::State& state) {
    engine::World world;
    engine::HeadlessBackendOptions options;
    options.rasterizeEveryFrame = true;
    engine::HeadlessBackend backend(world, options);
    TableScene table(world, backend, backend.Textures(), backend.Clock());
    const bool moving = state.range(0) != 0;
    RunCounted(state, [&] { table.Step(moving); });
}
BENCHMARK(BM_TableFrameHeadlessDrawn)->ArgName("inFlight")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A 1920x1080 window with the renderer SDL picks (OpenGL; under Xvfb Mesa's llvmpipe), on a virtual clock.
void BM_TableFrameSdlWindow(benchmark::State& state) {
    engine::World world;
    engine::SdlBackendOptions options;
    options.width = 1920;
    options.height = 1080;
    engine::SdlBackend backend(world, options);
    engine::VirtualClock clock;
    TableScene table(world, backend, backend.Textures(), clock);
    state.SetLabel(backend.RendererName());
    const bool moving = state.range(0) != 0;
    RunCounted(state, [&] { table.Step(moving); });
    // A picture of the window's last frame, to look at what was measured.
    if (const char* picture = std::getenv("CARDROOM_BENCH_PICTURE"); picture != nullptr && moving) {
        backend.SaveScreenshot(picture);
    }
}
BENCHMARK(BM_TableFrameSdlWindow)->ArgName("inFlight")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
