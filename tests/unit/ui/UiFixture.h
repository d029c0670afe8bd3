#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Resources.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/di/Context.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/Scene.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/tween/TweenManager.h"
#include "ui/UiComponents.h"

#include "support/RecordingSoundManager.h"
#include "support/TempFolder.h"

namespace ui_test {

using namespace cardroom;

// What happened, in order: controllers, views and the sound manager write here.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // The lines written since the last Take.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// The pop-up sounds, written to the journal.
class JournalSoundManager final : public cardroom::tests::RecordingSoundManager {
public:
    CARDROOM_INJECT(Journal&);
    explicit JournalSoundManager(Journal& journal)
        : RecordingSoundManager([&journal](std::string_view call) {
              if (call == "PlayShowPopup") {
                  journal.Add("sound: show pop-up");
              } else if (call == "PlayHidePopup") {
                  journal.Add("sound: hide pop-up");
              }
          }) {}
};

class NullBackend final : public engine::IPlatformBackend {
public:
    void PollEvents() override {}
    void Render() override {}
    void WaitForEvents(std::chrono::milliseconds) override {}
    void Wake() override {}
    bool QuitRequested() const override { return false; }
};

// A frame loop on a virtual clock of 1/16 s frames (exact in binary, below the frame time clamp), a world,
// and an asset catalogue over a temporary folder whose templates know the UI framework's components.
class UiFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.0625;

    UiFixture()
        : audio(std::make_shared<engine::RecordingAudioDevice>()),
          catalogue({nullptr, audio, &registry, &world}, dispatcher), resources(catalogue) {
        registry = engine::ComponentRegistry::WithEngineComponents();
        ui::RegisterUiComponents(registry, loop);
    }

    void Write(const std::string& relative, const std::string& text) {
        const auto path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Writes the catalogue of the given entries ("key": {"file": ..., "type": ...}, ...).
    void WriteCatalogue(const std::string& entries) {
        ASSERT_TRUE(catalogue.LoadCatalogueText("{\"assets\": {" + entries + "}}", folder.Path()));
    }

    void RunFrames(int count) { loop.RunFrames(count); }
    void RunFor(double seconds) { loop.RunFor(engine::Seconds(seconds)); }

    engine::TweenManager tweens;
    engine::TweenManager::Use useTweens{tweens};
    engine::MainThreadDispatcher dispatcher;
    NullBackend backend;
    engine::VirtualClock clockSource;
    engine::FrameLoop loop{
        backend, dispatcher, clockSource, {.virtualFrameTime = engine::Seconds(kFrame)}, &tweens};
    engine::World world;
    engine::ComponentRegistry registry;
    std::shared_ptr<engine::RecordingAudioDevice> audio;
    engine::AssetCatalogue catalogue;
    engine::Resources resources;
    TempFolder folder;
};

} // namespace ui_test
