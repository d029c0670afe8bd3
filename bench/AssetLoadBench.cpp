// What the gameplay scene's pictures cost: the time to load the assets of the label "Gameplay" (all of them,
// and the pictures alone, and the pictures of large screens) into textures of the headless backend, and the
// texture memory the pictures take once loaded (width x height x 4 bytes per texture, counters "texture_MiB"
// and "textures").
//
//   bench_assets                                   (CARDROOM_SOURCE_DIR or this file's folder finds assets/)

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/ClientComponents.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scenegraph/World.h"

namespace {

using namespace cardroom;
using namespace cardroom::engine;

// Three benchmarks share one loader and differ only in whether they skip everything but pictures
// and in the scale handed to the decoders. The world, headless backend and component registry are
// built once per run, outside the timing. Each iteration makes a new catalogue, reads its file and
// loads the label's assets one by one, so the catalogue file's reading is part of the measured
// time.
std::filesystem::path AssetsDir() {
    const char* source = std::getenv("CARDROOM_SOURCE_DIR");
    const std::filesystem::path root = source != nullptr
                                           ? std::filesystem::path(source)
                                           : std::filesystem::path(__FILE__).parent_path().parent_path();
    return root / "assets";
}

bool IsPicture(AssetType type) {
    return type == AssetType::Sprite || type == AssetType::SpriteAtlas;
}

void LoadGameplay(benchmark::State& state, bool picturesOnly, int pictureScale = 1) {
    World world;
    HeadlessBackend backend(world, {});
    auto audio = std::make_shared<RecordingAudioDevice>();
    MainThreadDispatcher dispatcher;
    FrameLoop loop(backend, dispatcher, backend.Clock());
    ComponentRegistry components = app::ClientComponents(loop);
    double textureBytes = 0;
    std::size_t textures = 0;
    for (auto _ : state) {
        AssetDecoders decoders{&backend.Textures(), audio, &components, &world};
        // Set before the catalogue is constructed, since the catalogue receives the decoders in
        // its constructor.
        decoders.pictureScale = pictureScale;
        AssetCatalogue catalogue(decoders, dispatcher);
        if (!catalogue.LoadCatalogueFile(AssetsDir() / "catalogue.json")) {
            // SkipWithError does not leave the loop by itself, hence the return; the counters
            // after the loop are then not set.
            state.SkipWithError("no catalogue");
            return;
        }
        std::vector<AssetHandle> handles;
        // Holds raw addresses, which tell textures apart only while these exist; the handles are
        // therefore kept until the iteration ends.
        std::set<const Texture*> seen;
        // Starts again at zero each iteration, so the counter gives the memory of one load and not
        // the sum over all iterations.
        textureBytes = 0;
        for (const AssetLocation& location : catalogue.Locations("Gameplay")) {
            if (picturesOnly && !IsPicture(location.type)) {
                continue;
            }
            handles.push_back(catalogue.LoadNow(location));
            if (!handles.back().IsValid()) {
                state.SkipWithError(("cannot load " + location.primaryKey).c_str());
                return;
            }
            const Asset& asset = *handles.back();
            std::vector<const Sprite*> sprites;
            if (const Sprite* sprite = asset.GetSprite()) {
                sprites.push_back(sprite);
            } else if (const SpriteAtlas* atlas = asset.GetAtlas()) {
                for (const auto& [name, region] : atlas->sprites) {
                    // The binding is a reference, so this points into the atlas's own map and
                    // stays usable after the inner loop.
                    sprites.push_back(&region);
                }
            }
            for (const Sprite* sprite : sprites) {
                // Sprites cut from one atlas can share a texture, and insert reports true only for
                // the first of them. Fifty regions of one 1024 x 512 texture thus add 4 x 1024 x
                // 512 = 2097152 bytes once, which is 2 MiB.
                if (sprite->texture && seen.insert(sprite->texture.get()).second) {
                    const glm::ivec2 size = sprite->texture->Size();
                    textureBytes += 4.0 * size.x * size.y;
                }
            }
        }
        textures = seen.size();
        benchmark::DoNotOptimize(handles.data());
    }
    state.counters["texture_MiB"] = textureBytes / (1024.0 * 1024.0);
    state.counters["textures"] = static_cast<double>(textures);
}

void BM_GameplayLabel(benchmark::State& state) {
    LoadGameplay(state, false);
}
void BM_GameplayPictures(benchmark::State& state) {
    LoadGameplay(state, true);
}
void BM_GameplayPictures2x(benchmark::State& state) {
    LoadGameplay(state, true, 2);
}

BENCHMARK(BM_GameplayLabel)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GameplayPictures)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GameplayPictures2x)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
