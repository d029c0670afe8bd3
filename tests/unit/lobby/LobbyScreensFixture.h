#pragma once

#include "app/Application.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/di/Context.h"
#include "engine/runtime/FrameLoop.h"
#include "lobby/LobbyComponents.h"
#include "lobby/LocalizationController.h"
#include "lobby/settings/DeckFaceSetting.h"
#include "match/InGameModel.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "session/ProfileModel.h"
#include "session/SessionService.h"
#include "session/SettingsModel.h"
#include "ui/IUiCamera.h"
#include "ui/LayerContainer.h"
#include "ui/ViewFrameworkInstaller.h"
#include "ui/WindowManager.h"

#include "support/ScreenFixture.h"
#include "unit/session/SessionFixtures.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace cardroom::lobby::test {

// The lobby scene's views on the headless backend over the repository's assets: the view framework, the
// lobby's bindings, the real profile, settings, session, room service and analytics logger, with the network
// talking to a fake HTTP client and a fake realtime transport (connected and authenticated by Begin()).
class LobbyScreensFixture : public tests::SignedInScreenFixture {
protected:
    LobbyScreensFixture() : SignedInScreenFixture("Lobby") {}

    static constexpr const char* ROOMS =
        R"({"Small":{"amount":250,"currency":"gold","minLevel":1},"Medium":{"amount":500,"currency":"gold","minLevel":3},)"
        R"("Big":{"amount":2000,"currency":"gold","minLevel":5},"Bonus":{"amount":50,"currency":"silver","minLevel":1}})";

    // Without the lobby's bindings the scene is like the gameplay scene (no lobby model).
    void Begin(int level = 3, int gold = 1000, int silver = 100, const std::string& roomsAnswer = ROOMS,
               bool lobbyBindings = true) {
        ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
        ASSERT_NO_FATAL_FAILURE(SwitchLanguage(session::LocalizationLanguage::English));
        LoadBuiltInSprites();
        // The lobby's pictures, as its scene loads them.
        for (const auto& location : catalogue.Locations("Lobby")) {
            if (location.type == engine::AssetType::SpriteAtlas ||
                location.type == engine::AssetType::Sprite) {
                pictures.push_back(catalogue.LoadNow(location));
            }
        }
        ASSERT_NO_FATAL_FAILURE(SignIn(level, gold, silver));

        BindApplicationServices();
        app.Start();

        ASSERT_NO_FATAL_FAILURE(AddUiRoot());
        ui::InstallViewFramework(sceneContext, scene, resources);
        if (lobbyBindings) {
            InstallLobbyBindings(sceneContext);
        }
        StartScene();

        ASSERT_NO_FATAL_FAILURE(ConnectRealtime());
        rooms.GetRooms();
        ASSERT_FALSE(http->sent.empty());
        http->Answer(http->sent.size() - 1, 200, "OK", roomsAnswer);
        RunFrames(2);
    }

    template <class TController> TController& Open() {
        windows->Open<TController>();
        RunFor(1.0);
        return Controller<TController>();
    }
    template <class TController> TController& Controller() {
        auto& manager = dynamic_cast<ui::WindowManager&>(*windows);
        for (auto type : {ui::ViewType::Screen, ui::ViewType::Hud, ui::ViewType::Popup}) {
            if (auto* controller = dynamic_cast<TController*>(manager.OpenControllerOf(type))) {
                return *controller;
            }
        }
        throw std::logic_error("not open");
    }

    // The publications on the player's server channel, as JSON bodies.
    std::vector<engine::json::Value> UserChannelPublications() {
        return Publications(std::string("user_") + USER + "_server");
    }
    std::vector<std::string> FindRoomRequests() {
        std::vector<std::string> out;
        for (const auto& body : UserChannelPublications()) {
            if (body.value("eventName", "") == "userChannel.findRoom") {
                out.push_back(body.value("roomType", ""));
            }
        }
        return out;
    }
    // The server's answer on the player's client channel.
    void Receive(const std::string& body) {
        sockets->Last()->Receive(std::string(R"({"event":"#publish","data":{"channel":"user_)") + USER +
                                 R"(_client","data":)" + body + "}}");
        RunFrames(2);
    }
    // The bodies of the requests sent over HTTPS to a path ending in `endpoint`.
    std::vector<engine::json::Ordered> Requests(const std::string& endpoint) {
        std::vector<engine::json::Ordered> out;
        for (const auto& pending : http->sent) {
            const auto& url = pending.request.url;
            if (url.size() >= endpoint.size() &&
                url.compare(url.size() - endpoint.size(), endpoint.size(), endpoint) == 0) {
                out.push_back(engine::json::Ordered::parse(pending.request.body, nullptr, false));
            }
        }
        return out;
    }

    // Screenshots at 1920x1080, 1280x720 and 1024x768 in the test's working folder.
    void Screenshots(const std::string& name) {
        for (const auto& [width, height] :
             {std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{1024, 768}}) {
            backend.Resize(width, height);
            RunFrames(2);
            SaveScreenshot(std::filesystem::current_path() / "screenshots" /
                           (name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png"));
        }
        backend.Resize(1920, 1080);
        RunFrames(1);
    }

    std::vector<engine::AssetHandle> pictures;
};

} // namespace cardroom::lobby::test
