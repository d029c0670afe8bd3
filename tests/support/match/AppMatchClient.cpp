#include "support/match/AppMatchClient.h"

#include "app/Application.h"
#include "shell/ISceneLoader.h"
#include "shell/SceneType.h"
#include "engine/di/Context.h"
#include "engine/log/Log.h"
#include "engine/scenemanager/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/storage/DataDirectory.h"
#include "lobby/LocalizationController.h"
#include "match/IGameplayModel.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "net/requests/CustomDataSetRequestBody.h"
#include "net/requests/UpdateUserRequestBody.h"
#include "net/responses/CustomDataSetResponseBody.h"
#include "session/IProfileModel.h"
#include "ui/LayerContainer.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace cardroom::tests {

namespace {

std::filesystem::path Assets() {
    const char* dir = std::getenv("CARDROOM_SOURCE_DIR");
    return std::filesystem::path(dir != nullptr ? dir : CARDROOM_SOURCE_DIR) / "assets";
}

} // namespace

// The loaded gameplay scene, seen through its context; leaving it loads the lobby.
class AppMatchClient::Scene final : public IGameplayScene {
public:
    Scene(AppMatchClient& client, match::IGameplayModel& model)
        : _client(client), _alive(client._alive), _model(model) {}
    ~Scene() override {
        if (!_alive.expired()) {
            _client.LeaveGameplayScene();
        }
    }

    match::IGameplayModel& Model() override { return _model; }

private:
    AppMatchClient& _client;
    std::weak_ptr<bool> _alive;
    match::IGameplayModel& _model;
};

AppMatchClient::AppMatchClient(AppMatchClientOptions options)
    : _options(std::move(options)),
      _loop(_realTimeBackend, engine::MainThreadDispatcher::Main(), _clock, {}, &_tweens) {
    engine::DataDirectory::Initialize(_options.dataDirectory);
    app::ApplicationOptions app;
    app.assetsDirectory = Assets();
    app.isDebugBuild = true;
    app.settings = engine::SettingsLoader::Defaults(_options.dataDirectory);
    app.settings.server.host = "127.0.0.1";
    app.settings.server.port = _options.port;
    app.settings.server.caFile = _options.caFile.string();
    app.settings.server.debugSecret = _options.debugSecret;
    app.settings.editorDevelopmentToken = "EAA" + _options.identity;
    _application = std::make_unique<app::Application>(_world, _backend.Textures(), _loop, std::move(app));
    // The application context is built here; the loading scene starts with the first frame.
    if (!_application->Start()) {
        throw std::runtime_error("the application did not start");
    }
}

AppMatchClient::~AppMatchClient() {
    *_alive = false;
    _sceneStep.Dispose();
    _application.reset();
    lobby::LocalizationController::ResetForTesting();
}

net::NetworkService& AppMatchClient::Network() {
    return _application->ApplicationContext().Resolve<net::NetworkService>();
}

match::RoomService& AppMatchClient::Rooms() {
    return _application->ApplicationContext().Resolve<match::RoomService>();
}

std::string AppMatchClient::UserId() const {
    return _application->ApplicationContext().Resolve<session::IProfileModel>().UserId();
}

std::string AppMatchClient::ActiveScene() const {
    return _application->Scenes().ActiveSceneName();
}

engine::Node* AppMatchClient::ShownScreen(const std::string& name) const {
    engine::Context* loading = _application->SceneContext(shell::SceneNames::LOADING);
    if (loading == nullptr) {
        return nullptr;
    }
    engine::Node* node =
        loading->Resolve<ui::LayerContainer>().GetLayer(ui::ViewType::Screen).Transform().Find(name);
    return node != nullptr && node->ActiveInHierarchy() ? node : nullptr;
}

bool AppMatchClient::Tap(const std::string& screen, const std::string& button) {
    engine::Node* node = ShownScreen(screen);
    engine::Node* target = node != nullptr ? node->Find(button) : nullptr;
    return target != nullptr && _backend.InjectTapOn(*target);
}

void AppMatchClient::SignIn(SignInDone done) {
    // The loading scene signs in by itself with a stored sign-in; a first start shows the language and the
    // login screens, and the player chooses English and the editor sign-in.
    auto& profile = _application->ApplicationContext().Resolve<session::IProfileModel>();
    bool tappedLanguage = false;
    bool tappedLogin = false;
    const bool signedIn = _loop.RunUntil(
        [&] {
            if (!tappedLanguage && ShownScreen("LanguageSelectionScreen") != nullptr) {
                tappedLanguage = Tap("LanguageSelectionScreen", "English");
            }
            if (!tappedLogin && ShownScreen("LoginScreen(Android)") != nullptr) {
                tappedLogin = Tap("LoginScreen(Android)", "Editor");
            }
            return !profile.UserId().empty() && !profile.Jwt().empty();
        },
        engine::Seconds(_options.signInTimeout));
    if (!signedIn) {
        engine::Log::Error("The sign-in did not end; the active scene is " + ActiveScene());
        done(std::nullopt);
        return;
    }
    net::AuthenticateResponseBody answer;
    answer.jwt = profile.Jwt();
    answer.userId = profile.UserId();
    answer.playerCurrency =
        net::PlayerCurrency(profile.Crystal().Value(), profile.Gold().Value(), profile.Silver().Value());
    done(answer);
}

void AppMatchClient::RefreshProfile(ProfileDone done) {
    auto& profile = _application->ApplicationContext().Resolve<session::IProfileModel>();
    net::RequestInfo<net::UpdateUserResponseBody, net::UpdateUserRequestBody> info;
    info.type = net::RequestType::UpdateUserInfo;
    info.requestBody.userId = profile.UserId();
    info.requestBody.jwt = profile.Jwt();
    std::weak_ptr<bool> alive = _alive;
    info.requestHandler.success = [this, alive,
                                   done](const std::optional<net::UpdateUserResponseBody>& answer) {
        if (alive.expired()) {
            return;
        }
        if (answer) {
            _application->ApplicationContext().Resolve<session::IProfileModel>().Update(*answer);
        }
        done(answer);
    };
    info.requestHandler.fail = [alive, done](int status, const std::string& reason) {
        if (!alive.expired()) {
            engine::Log::Error("Profile refresh failed: " + std::to_string(status) + " " + reason);
            done(std::nullopt);
        }
    };
    Network().RequestPost(info);
}

void AppMatchClient::AddDebugGold(std::function<void(bool ok)> done) {
    net::RequestInfo<net::CustomDataSetResponseBody, net::CustomDataSetRequestBody> info;
    info.type = net::RequestType::CustomDataSet;
    info.requestBody.userId = UserId();
    info.requestBody.type = "gold";
    std::weak_ptr<bool> alive = _alive;
    info.requestHandler.success = [alive, done](const std::optional<net::CustomDataSetResponseBody>& answer) {
        if (!alive.expired()) {
            done(answer && answer->success);
        }
    };
    info.requestHandler.fail = [alive, done](int status, const std::string& reason) {
        if (!alive.expired()) {
            engine::Log::Error("Debug gold refused: " + std::to_string(status) + " " + reason);
            done(false);
        }
    };
    Network().RequestPost(info, {{"Secret", _options.debugSecret}});
}

void AppMatchClient::OpenGameplayScene(SceneReady ready) {
    _sceneReady = std::move(ready);
    if (!_sceneStep.IsActive()) {
        _sceneStep = _loop.OnUpdate([this](float) { StepSceneChange(); });
    }
}

void AppMatchClient::LeaveGameplayScene() {
    // The gameplay controller's way out: the lobby, in the single-scene mode.
    _leavingToLobby = true;
    _gameplayRequested = false;
    _application->ApplicationContext().Resolve<shell::ISceneLoader>().LoadSceneAsync(
        shell::SceneNames::LOBBY, platform::SceneLoadMode::Single);
    if (!_sceneStep.IsActive()) {
        _sceneStep = _loop.OnUpdate([this](float) { StepSceneChange(); });
    }
}

void AppMatchClient::StepSceneChange() {
    const std::string active = ActiveScene();
    if (_leavingToLobby) {
        if (active != shell::SceneNames::LOBBY ||
            _application->SceneContext(shell::SceneNames::LOBBY) == nullptr) {
            return;
        }
        _leavingToLobby = false;
    }
    if (!_sceneReady) {
        _sceneStep.Dispose();
        return;
    }
    engine::Context* gameplay = _application->SceneContext(shell::SceneNames::GAMEPLAY);
    if (active == shell::SceneNames::GAMEPLAY && gameplay != nullptr) {
        _gameplayRequested = false;
        auto ready = std::exchange(_sceneReady, nullptr);
        _sceneStep.Dispose();
        ready(std::make_unique<Scene>(*this, gameplay->Resolve<match::IGameplayModel>()));
        return;
    }
    // The lobby, after AllowPlay: the stream is already emptied, the gameplay scene is loaded. At a start the
    // loading scene loads it on the welcome answer.
    if (active == shell::SceneNames::LOBBY && !_gameplayRequested) {
        _gameplayRequested = true;
        _application->ApplicationContext().Resolve<shell::ISceneLoader>().LoadSceneAsync(
            shell::SceneNames::GAMEPLAY, platform::SceneLoadMode::Single);
    }
}

} // namespace cardroom::tests
