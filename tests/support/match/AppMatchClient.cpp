/*
 * Runs the whole application in the test process and plays it from outside, by taps injected into
 * the headless backend and by requests sent through the application's own services. Most lookups
 * start at a scene's context and give null, false or an empty text while that scene or view is not
 * up, so callers can poll them as frames pass. SignIn() runs the loop itself until it has a
 * result; a scene change is stepped once a frame by StepSceneChange() instead. That step shares
 * the waiting callback and two flags with OpenGameplayScene() and LeaveGameplayScene(). The
 * lifetime ended in the destructor silences answers and scene objects that outlast the client.
 */
#include "support/match/AppMatchClient.h"

#include "app/Application.h"
#include "autoplay/MatchChecks.h"
#include "engine/di/Context.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/process/ApplicationEvents.h"
#include "engine/scenemanager/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/storage/DataDirectory.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/cards/CardPool.h"
#include "gameplay/cards/ICardView.h"
#include "lobby/LocalizationController.h"
#include "match/IGameplayModel.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "net/requests/CustomDataSetRequestBody.h"
#include "net/requests/UpdateUserRequestBody.h"
#include "net/responses/CustomDataSetResponseBody.h"
#include "session/IProfileModel.h"
#include "shell/ISceneLoader.h"
#include "shell/SceneType.h"
#include "ui/LayerContainer.h"
#include "ui/WindowManager.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace cardroom::tests {

namespace {

// The environment wins over the path compiled in, so the assets can be switched without a rebuild.
std::filesystem::path Assets() {
    const char* dir = std::getenv("CARDROOM_SOURCE_DIR");
    return std::filesystem::path(dir != nullptr ? dir : CARDROOM_SOURCE_DIR) / "assets";
}

} // namespace

// The loaded gameplay scene, seen through its context; leaving it loads the lobby.
class AppMatchClient::Scene final : public IGameplayScene {
public:
    Scene(AppMatchClient& client, match::IGameplayModel& model)
        : _client(client), _alive(client._lifetime.Watch()), _model(model) {}
    // Dropping the scene object is what tells the client that the match is over. The object may be
    // held longer than the client, and `_client` would then dangle, so the watch is asked first.
    ~Scene() override {
        if (_alive) {
            _client.LeaveGameplayScene();
        }
    }

    match::IGameplayModel& Model() override { return _model; }

private:
    AppMatchClient& _client;
    engine::LifetimeWatch _alive;
    // Owned by the gameplay scene's context, so it must not be used once that scene has been
    // unloaded.
    match::IGameplayModel& _model;
};

// The loop runs on `_realTimeBackend`, which wraps `_backend`, with the real clock; taps and keys
// go to `_backend` itself. Both of them, the world and the tweens are declared before the loop and
// so outlive it.
AppMatchClient::AppMatchClient(AppMatchClientOptions options)
    : _options(std::move(options)),
      _loop(_realTimeBackend, engine::MainThreadDispatcher::Main(), _clock, {}, &_tweens) {
    engine::DataDirectory::Initialize(_options.dataDirectory);
    app::ApplicationOptions app;
    app.assetsDirectory = Assets();
    app.isDebugBuild = true;
    // The defaults come first and the test's values are laid over them; whatever is not named
    // below keeps its default.
    app.settings = engine::SettingsLoader::Defaults(_options.dataDirectory);
    app.settings.server.host = "127.0.0.1";
    app.settings.server.port = _options.port;
    app.settings.server.caFile = _options.caFile.string();
    app.settings.server.debugSecret = _options.debugSecret;
    app.settings.editorDevelopmentToken = "EAA" + _options.identity;
    // The local `app` does not hide the namespace here, since a name before :: is looked up only
    // among namespaces, types and templates. The options are moved out, so `app` must not be read
    // after this.
    _application = std::make_unique<app::Application>(_world, _backend.Textures(), _loop, std::move(app));
    autoplay::AutoplayHost host;
    // These callbacks look the application up at every call, so the screens follow scene changes.
    // They capture `this`, which stays valid because the client can be neither copied nor moved.
    host.applicationContext = [this]() -> engine::Context& { return _application->ApplicationContext(); };
    host.sceneContext = [this](const std::string& name) { return _application->SceneContext(name); };
    host.activeScene = [this] { return _application->Scenes().ActiveSceneName(); };
    _screens = std::make_unique<autoplay::Screens>(_world, std::move(host));
    // The application context is built here; the loading scene starts with the first frame.
    if (!_application->Start()) {
        throw std::runtime_error("the application did not start");
    }
}

// The order matters. Ending the lifetime first makes request handlers and Scene objects do nothing
// from here on, even if taking the application down sets them off. The frame step goes next, as it
// reads the application, which is then destroyed while the loop, the world and the backend still
// exist. The localization is process-wide and is reset last, for the next client.
AppMatchClient::~AppMatchClient() {
    _lifetime.End();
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

engine::Node* AppMatchClient::ShownView(const std::string& scene, ui::ViewType layer,
                                        const std::string& name) const {
    engine::Context* context = _application->SceneContext(scene);
    // Having a context is not enough: the scene must also be the active one, or a view of a scene
    // not in front would count as shown.
    if (context == nullptr || ActiveScene() != scene) {
        return nullptr;
    }
    engine::Node* node = context->Resolve<ui::LayerContainer>().GetLayer(layer).Transform().Find(name);
    return node != nullptr && node->ActiveInHierarchy() ? node : nullptr;
}

// Looks in the loading scene only, so Tap(), which builds on it, reaches the language and login
// screens but nothing of the lobby or the match.
engine::Node* AppMatchClient::ShownScreen(const std::string& name) const {
    return ShownView(shell::SceneNames::LOADING, ui::ViewType::Screen, name);
}

engine::Node* AppMatchClient::GameplayScreen() const {
    return ShownView(shell::SceneNames::GAMEPLAY, ui::ViewType::Screen, "GameplayScreen");
}

bool AppMatchClient::TapWorldNode(engine::Node* node) {
    if (node == nullptr) {
        return false;
    }
    // Cards of a fan overlap: tap where this card is the one a press reaches, nearest to its centre.
    const auto point = _screens->HitPointOf(*node, 240.0f);
    if (point) {
        _backend.InjectTap(*point);
    }
    // False means no point was found and nothing was injected. True means only that the tap was
    // injected: no frame runs here, so the caller has to let the loop go on before looking for an
    // effect.
    return point.has_value();
}

bool AppMatchClient::TapHandCard(const std::string& code) {
    engine::Context* gameplay = _application->SceneContext(shell::SceneNames::GAMEPLAY);
    if (gameplay == nullptr || GameplayScreen() == nullptr) {
        return false;
    }
    gameplay::ICardView& card = gameplay->Resolve<gameplay::ICardPool>().GetCardWithCode(code);
    // The placement is tested first, so a card that has already left the hand is refused and not
    // tapped where it now lies.
    return card.Placement() == gameplay::CardPlacement::InHand && TapWorldNode(&card.Transform());
}

bool AppMatchClient::TapTableCard(const std::string& code) {
    engine::Context* gameplay = _application->SceneContext(shell::SceneNames::GAMEPLAY);
    if (gameplay == nullptr || GameplayScreen() == nullptr) {
        return false;
    }
    gameplay::ICardView& card = gameplay->Resolve<gameplay::ICardPool>().GetCardWithCode(code);
    return card.Placement() == gameplay::CardPlacement::OnTable && TapWorldNode(&card.Transform());
}

bool AppMatchClient::TapSwapSlot() {
    engine::Context* gameplay = _application->SceneContext(shell::SceneNames::GAMEPLAY);
    // PlaceholderCards() is called on the concrete pool, hence the cast; another implementation of
    // ICardPool gives null and so false.
    auto* pool = gameplay != nullptr
                     ? dynamic_cast<gameplay::CardPool*>(&gameplay->Resolve<gameplay::ICardPool>())
                     : nullptr;
    if (pool == nullptr || GameplayScreen() == nullptr) {
        return false;
    }
    for (gameplay::ICardView* slot : pool->PlaceholderCards()) {
        if (slot->RootNode().ActiveInHierarchy() && slot->Placement() == gameplay::CardPlacement::OnTable &&
            slot->IsColliderEnabled()) {
            // The first slot that fits decides the result: if its tap finds no free point, the
            // slots after it are not tried.
            return TapWorldNode(&slot->Transform());
        }
    }
    return false;
}

bool AppMatchClient::TapScreenButton(const std::string& name) {
    engine::Node* screen = GameplayScreen();
    // The name is a path below the screen's node. An inactive button is refused, as a player could
    // not press it.
    engine::Node* button = screen != nullptr ? screen->Find(name) : nullptr;
    return button != nullptr && button->ActiveInHierarchy() && _backend.InjectTapOn(*button);
}

bool AppMatchClient::IsPopupShown(const std::string& popup) const {
    return ShownView(shell::SceneNames::GAMEPLAY, ui::ViewType::Popup, popup) != nullptr;
}

bool AppMatchClient::TapPopupButton(const std::string& popup, const std::string& button) {
    engine::Node* view = ShownView(shell::SceneNames::GAMEPLAY, ui::ViewType::Popup, popup);
    // Popup buttons are looked for under the node "Panel": "Close" becomes "Panel/Close", searched
    // from the popup's root.
    engine::Node* target = view != nullptr ? view->Find("Panel/" + button) : nullptr;
    return target != nullptr && target->ActiveInHierarchy() && _backend.InjectTapOn(*target);
}

// An empty text has several meanings: no gameplay scene, no gameplay controller open on the screen
// layer, or no card selected. Each cast passes null on to the next test, so a missing link ends
// here and not in a crash. The result is the card's Name().
std::string AppMatchClient::PickedCard() const {
    engine::Context* gameplay = _application->SceneContext(shell::SceneNames::GAMEPLAY);
    auto* windows = gameplay != nullptr
                        ? dynamic_cast<ui::WindowManager*>(&gameplay->Resolve<ui::IWindowManager>())
                        : nullptr;
    auto* screen =
        windows != nullptr
            ? dynamic_cast<gameplay::GameplayViewController*>(windows->OpenControllerOf(ui::ViewType::Screen))
            : nullptr;
    return screen != nullptr && screen->SelectedCard() != nullptr ? screen->SelectedCard()->Name()
                                                                  : std::string();
}

// Reports the raycast at the card's centre, whereas TapWorldNode() searches for a point that
// reaches the card. For an overlapped card the text can thus name its neighbour while a tap would
// still succeed. Coordinates come from std::to_string with six decimals, so x = 1.5 reads
// 1.500000.
std::string AppMatchClient::DescribeCard(const std::string& code) {
    engine::Context* gameplay = _application->SceneContext(shell::SceneNames::GAMEPLAY);
    if (gameplay == nullptr) {
        return "no gameplay scene";
    }
    gameplay::ICardView& card = gameplay->Resolve<gameplay::ICardPool>().GetCardWithCode(code);
    const glm::vec3 p = card.Transform().Position();
    std::string text = code + " " + gameplay::CardPlacementName(card.Placement()) +
                       (card.IsColliderEnabled() ? ", tappable" : ", not tappable") +
                       (card.RootNode().ActiveInHierarchy() ? "" : ", hidden") + " at (" + std::to_string(p.x) + ", " +
                       std::to_string(p.y) + ")";
    if (const auto centre = _backend.ScreenPointOf(card.Transform())) {
        engine::Node* hit = _world.Input().Raycast(*centre);
        text += ", a tap there reaches " + (hit != nullptr ? hit->Path() : std::string("nothing"));
    }
    return text;
}

bool AppMatchClient::CardsAtRest() {
    engine::Context* gameplay = _application->SceneContext(shell::SceneNames::GAMEPLAY);
    // `_cardMotion` is a member and persists from call to call; it is asked even without a
    // gameplay scene, and then gets null for the pool.
    return _cardMotion.Still(gameplay != nullptr
                                 ? dynamic_cast<gameplay::CardPool*>(&gameplay->Resolve<gameplay::ICardPool>())
                                 : nullptr);
}

void AppMatchClient::PressKey(engine::Key key) {
    _backend.InjectKey(key);
}

bool AppMatchClient::InLobbyScene() const {
    return ActiveScene() == shell::SceneNames::LOBBY &&
           _application->SceneContext(shell::SceneNames::LOBBY) != nullptr;
}

void AppMatchClient::NotifyPause(bool paused) {
    engine::ApplicationEvents::Main().NotifyPause(paused);
}

bool AppMatchClient::Tap(const std::string& screen, const std::string& button) {
    engine::Node* node = ShownScreen(screen);
    engine::Node* target = node != nullptr ? node->Find(button) : nullptr;
    return target != nullptr && _backend.InjectTapOn(*target);
}

// Runs the loop itself, so `done` is called before this returns, with nullopt once `signInTimeout`
// has passed. The language button is the one named in the options, "English" by default.
void AppMatchClient::SignIn(SignInDone done) {
    // The loading scene signs in by itself with a stored sign-in; a first start shows the language and the
    // login screens, and the player chooses English and the editor sign-in.
    auto& profile = _application->ApplicationContext().Resolve<session::IProfileModel>();
    // Each flag takes the result of its tap: a tap that could not be injected is tried again at
    // the next check, and one that was is not repeated while its screen is still closing.
    bool tappedLanguage = false;
    bool tappedLogin = false;
    const bool signedIn = _loop.RunUntil(
        [&] {
            if (!tappedLanguage && ShownScreen("LanguageSelectionScreen") != nullptr) {
                tappedLanguage = Tap("LanguageSelectionScreen", _options.language);
            }
            if (!tappedLogin && ShownScreen("LoginScreen(Android)") != nullptr) {
                tappedLogin = Tap("LoginScreen(Android)", "Editor");
            }
            // Both are required because the answer below is put together from them.
            return !profile.UserId().empty() && !profile.Jwt().empty();
        },
        engine::Seconds(_options.signInTimeout));
    if (!signedIn) {
        engine::Log::Error("The sign-in did not end; the active scene is " + ActiveScene());
        done(std::nullopt);
        return;
    }
    // Rebuilt from the profile, as the loading scene received the real answer. Only the token, the
    // user id and the three currencies are filled in; the other fields keep their defaults, so
    // callers must not read them.
    net::AuthenticateResponseBody answer;
    answer.jwt = profile.Jwt();
    answer.userId = profile.UserId();
    answer.playerCurrency =
        net::PlayerCurrency(profile.Crystal().Value(), profile.Gold().Value(), profile.Silver().Value());
    done(answer);
}

// The answer arrives in a later frame, perhaps after the client is gone; then neither handler
// touches anything and `done` is not called. A success without a body still calls `done`, with
// nullopt, and leaves the profile as it was.
void AppMatchClient::RefreshProfile(ProfileDone done) {
    auto& profile = _application->ApplicationContext().Resolve<session::IProfileModel>();
    net::RequestInfo<net::UpdateUserResponseBody, net::UpdateUserRequestBody> info;
    info.type = net::RequestType::UpdateUserInfo;
    info.requestBody.userId = profile.UserId();
    info.requestBody.jwt = profile.Jwt();
    const engine::LifetimeWatch alive = _lifetime.Watch();
    info.requestHandler.success = [this, alive,
                                   done](const std::optional<net::UpdateUserResponseBody>& answer) {
        if (!alive) {
            return;
        }
        if (answer) {
            // Updated before `done`, so that the callback already sees the new values in the
            // profile.
            _application->ApplicationContext().Resolve<session::IProfileModel>().Update(*answer);
        }
        done(answer);
    };
    info.requestHandler.fail = [alive, done](int status, const std::string& reason) {
        if (alive) {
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
    const engine::LifetimeWatch alive = _lifetime.Watch();
    info.requestHandler.success = [alive, done](const std::optional<net::CustomDataSetResponseBody>& answer) {
        if (alive) {
            // A success without a body counts as a failure. Nothing here changes the profile,
            // whatever the server answered.
            done(answer && answer->success);
        }
    };
    info.requestHandler.fail = [alive, done](int status, const std::string& reason) {
        if (alive) {
            engine::Log::Error("Debug gold refused: " + std::to_string(status) + " " + reason);
            done(false);
        }
    };
    Network().RequestPost(info, {{"Secret", _options.debugSecret}});
}

// Only one request can wait: a second call before the scene is ready replaces the first callback,
// which is then not called. `ready` runs from a frame of the loop and not from this call, even
// when the gameplay scene is already active.
void AppMatchClient::OpenGameplayScene(SceneReady ready) {
    _sceneReady = std::move(ready);
    if (!_sceneStep.IsActive()) {
        _sceneStep = _loop.OnUpdate([this](float) { StepSceneChange(); });
    }
}

void AppMatchClient::LeaveGameplayScene() {
    // The gameplay controller loads the lobby (sent away by the server, or the table gone); the next scene
    // request waits until the lobby is there.
    _leavingToLobby = true;
    _gameplayRequested = false;
    // Needed even when nobody waits for a scene, since it is the step that clears the flag on
    // reaching the lobby.
    if (!_sceneStep.IsActive()) {
        _sceneStep = _loop.OnUpdate([this](float) { StepSceneChange(); });
    }
}

// Runs once a frame while subscribed. After a match with a new request waiting, it returns early
// until the lobby is active and has its context, then asks for the gameplay scene once, and in a
// later frame finds it active and calls `ready`. With no request waiting it unsubscribes at the
// lobby, and OpenGameplayScene() subscribes it again.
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
        // All state is settled before `ready` is called, because the callback may ask for another
        // scene or drop the Scene at once, and both come back into this class. Disposing after the
        // call would end the subscription that such a request relies on.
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
