#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "engine/canvas/Text.h"
#include "engine/scenemanager/SceneManager.h"
#include "lobby/LocalizationController.h"
#include "session/IProfileModel.h"
#include "session/SessionService.h"
#include "shell/SceneType.h"
#include "ui/LayerContainer.h"

#include "support/AppClientRun.h"

namespace cardroom::economy::integration {

// The whole client against the local server, signing in as the economy's editor player; its screenshots go
// into CARDROOM_ECONOMY_SHOTS, when it is set.
class EconomyClient : public tests::AppClientRun {
public:
    EconomyClient(const tests::MatchServer& server, const std::filesystem::path& dataDirectory,
                  glm::ivec2 screen = {1920, 1080})
        : AppClientRun(server, dataDirectory, "EAAeconomyintegrationtoken", screen) {}

    // Writes a PNG of the current frame into CARDROOM_ECONOMY_SHOTS, when it is set.
    void Screenshot(const std::string& name) {
        const char* folder = std::getenv("CARDROOM_ECONOMY_SHOTS");
        if (folder == nullptr || *folder == '\0') {
            return;
        }
        std::filesystem::create_directories(folder);
        const auto size = backend.ScreenSize();
        const std::string file = std::string(folder) + "/" + name + "_" + std::to_string(size.x) + "x" +
                                 std::to_string(size.y) + ".png";
        loop.RunFrame();
        EXPECT_TRUE(backend.SaveScreenshot(file)) << file;
    }
};

// A fresh server and data folder per test.
class EconomyAgainstTheLocalServer : public tests::AgainstTheLocalServer {};

} // namespace cardroom::economy::integration
