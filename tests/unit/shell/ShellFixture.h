#pragma once

#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scenegraph/World.h"

namespace cardroom::app::tests {

inline std::filesystem::path RepositoryAssets() {
    return std::filesystem::path(CARDROOM_SOURCE_DIR) / "assets";
}

// A headless window on a virtual clock (1280 x 720), the loop that steps it, and the world.
struct HeadlessHost {
    engine::World world;
    engine::HeadlessBackend backend{world, [] {
                                        engine::HeadlessBackendOptions options;
                                        options.width = 1280;
                                        options.height = 720;
                                        return options;
                                    }()};
    engine::FrameLoop loop{backend, engine::MainThreadDispatcher::Main(), backend.Clock()};
};

// The whole client, offline, over the repository's assets.
struct ShellHost : HeadlessHost {
    std::unique_ptr<Application> application;

    ShellHost() {
        ApplicationOptions options;
        options.assetsDirectory = RepositoryAssets();
        options.offline = true;
        application = std::make_unique<Application>(world, backend.Textures(), loop, std::move(options));
    }
    ~ShellHost() { application.reset(); }
};

} // namespace cardroom::app::tests
