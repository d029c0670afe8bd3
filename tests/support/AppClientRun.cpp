/*
 * Runs the application in the test's process and drives it as a player would, by looking up shown
 * nodes and tapping them. Every wait comes down to running frames: RunUntil is limited by real
 * time and suits answers from the server, while RunFor counts frames and suits animation. The
 * lookups go through Shown, which yields null for anything not visible, and Tap accepts that null,
 * so a missing button becomes a false result. SignInToLobby must succeed before the lobby helpers
 * have anything to find.
 */
#include "support/AppClientRun.h"

#include "app/Application.h"
#include "engine/canvas/Text.h"
#include "engine/di/Context.h"
#include "engine/scenemanager/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/storage/DataDirectory.h"
#include "lobby/LocalizationController.h"
#include "session/IProfileModel.h"
#include "session/SessionService.h"
#include "shell/SceneType.h"
#include "ui/LayerContainer.h"

#include "support/SourceTree.h"

#include <thread>

namespace cardroom::tests {

AppClientRun::AppClientRun(const MatchServer& server, const std::filesystem::path& dataDirectory,
                           const std::string& developmentToken, glm::ivec2 screen) {
    backend.Resize(screen.x, screen.y);
    engine::DataDirectory::Initialize(dataDirectory);
    app::ApplicationOptions options;
    options.assetsDirectory = AssetsDirectory();
    options.isDebugBuild = true;
    options.settings = engine::SettingsLoader::Defaults(dataDirectory);
    options.settings.server.host = "127.0.0.1";
    options.settings.server.port = server.Port();
    options.settings.server.caFile = server.CaFile().string();
    options.settings.server.debugSecret = MatchServer::DebugSecret;
    options.settings.editorDevelopmentToken = developmentToken;
    application = std::make_unique<app::Application>(world, backend.Textures(), loop, std::move(options));
}

AppClientRun::~AppClientRun() {
    // Members are destroyed only after this body, so without the explicit reset the application
    // would still be alive while the localization state is reset.
    application.reset();
    lobby::LocalizationController::ResetForTesting();
}

bool AppClientRun::RunUntil(const std::function<bool()>& condition, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // The condition is checked after a frame, never before the first one. The deadline is
        // checked only between frames, so a slow frame can overrun it.
        loop.RunFrame();
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void AppClientRun::RunFor(double seconds) {
    // Sixty frames make a second: 0.1 runs 6 frames and 3.0 runs 180. The fraction is cut off, so
    // less than a sixtieth of a second runs none.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        loop.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool AppClientRun::SignInToLobby(const std::string& language) {
    if (!application->Start()) {
        return false;
    }
    if (!RunUntil([&] { return ShownScreen("LanguageSelectionScreen") != nullptr; })) {
        return false;
    }
    if (!TapLoading("LanguageSelectionScreen", language)) {
        return false;
    }
    if (!RunUntil([&] { return ShownScreen("LoginScreen(Android)") != nullptr; })) {
        return false;
    }
    if (!TapLoading("LoginScreen(Android)", "Editor")) {
        return false;
    }
    if (!RunUntil([&] { return InLobby(); })) {
        return false;
    }
    // A new player's registration gift comes first, in the reward pop-up: it is claimed here, and the profile's
    // refresh that follows the last gift is given a second to arrive.
    if (!RunUntil([&] { return Lobby(ui::ViewType::Popup, "RewardPopup") != nullptr; })) {
        return false;
    }
    RunFor(3.0);
    // Tap reports only that the tap was injected, so the claim counts as done once the pop-up has
    // gone.
    if (!Tap(Lobby(ui::ViewType::Popup, "RewardPopup/Claim")) ||
        !RunUntil([&] { return Lobby(ui::ViewType::Popup, "RewardPopup") == nullptr; })) {
        return false;
    }
    // The condition never holds, so this spends a full second of real time running frames, and its
    // false result is ignored on purpose. RunFor alone promises the network only about 60 ms per
    // virtual second.
    RunUntil([] { return false; }, std::chrono::seconds(1));
    RunFor(1.0);
    return true;
}

std::string AppClientRun::ActiveScene() { return application->Scenes().ActiveSceneName(); }

engine::Node* AppClientRun::Shown(const std::string& scene, ui::ViewType layer, const std::string& path) {
    engine::Context* context = application->SceneContext(scene);
    if (context == nullptr) {
        return nullptr;
    }
    engine::Node* node = context->Resolve<ui::LayerContainer>().GetLayer(layer).Transform().Find(path);
    // A node that is itself active but sits under an inactive parent counts as not shown.
    return node != nullptr && node->ActiveInHierarchy() ? node : nullptr;
}

engine::Node* AppClientRun::Lobby(ui::ViewType layer, const std::string& path) {
    return Shown(shell::SceneNames::LOBBY, layer, path);
}

engine::Node* AppClientRun::ShownScreen(const std::string& name) {
    return Shown(shell::SceneNames::LOADING, ui::ViewType::Screen, name);
}

engine::Node* AppClientRun::Root(const std::string& name) {
    for (const auto& root : world.Roots()) {
        if (root->Name() == name && root->ActiveInHierarchy()) {
            return root.get();
        }
    }
    return nullptr;
}

bool AppClientRun::InLobby() {
    return Lobby(ui::ViewType::Screen, "LobbyScreen") != nullptr && Lobby(ui::ViewType::Hud, "Hud") != nullptr;
}

bool AppClientRun::Tap(engine::Node* node) {
    // Null is accepted so that the result of a lookup can be passed in directly.
    if (node == nullptr || !backend.InjectTapOn(*node)) {
        return false;
    }
    RunFor(0.1);
    return true;
}

bool AppClientRun::TapLoading(const std::string& screen, const std::string& button) {
    engine::Node* node = ShownScreen(screen);
    return Tap(node != nullptr ? node->Find(button) : nullptr);
}

std::string AppClientRun::TextOf(engine::Node* node) {
    auto* text = node != nullptr ? node->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "";
}

std::string AppClientRun::HudGold() { return TextOf(Lobby(ui::ViewType::Hud, "Hud/Bar/Gold/Amount")); }

std::optional<int> AppClientRun::ServerGold() {
    auto& profile = App().Resolve<session::IProfileModel>();
    const int shown = profile.Gold().Value();
    // The marker makes an answer visible even when the amount is unchanged: with 500 shown and 500
    // on the server, waiting for a change from 500 would time out.
    profile.Gold().SetValue(-1);
    App().Resolve<session::SessionService>().UpdateUser();
    const bool answered = RunUntil([&] { return profile.Gold().Value() != -1; });
    const int server = profile.Gold().Value();
    // The old amount is put back whether or not an answer came. With 500 shown and 400 on the
    // server, the model ends at 500 and 400 is returned; after a time-out it also ends at 500, but
    // the result is empty.
    profile.Gold().SetValue(shown);
    return answered ? std::optional<int>(server) : std::nullopt;
}

engine::Context& AppClientRun::App() { return application->ApplicationContext(); }

engine::Context* AppClientRun::LobbyScene() { return application->SceneContext(shell::SceneNames::LOBBY); }

} // namespace cardroom::tests
