#include "autoplay/Autoplay.h"

#include "autoplay/AutoplayBackend.h"
#include "autoplay/MatchChecks.h"
#include "autoplay/ProcessStatistics.h"
#include "autoplay/RunStatistics.h"
#include "engine/di/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/json/Json.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"
#include "economy/wheel/WheelSword.h"
#include "gameplay/GameplayViewController.h"
#include "gameplay/cards/CardPool.h"
#include "gameplay/cards/ICardView.h"
#include "gameplay/chat/MessagePanel.h"
#include "lobby/screen/GameSizeButton.h"
#include "lobby/screen/LobbyScreen.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "net/bodies/ValidCardsReceiveBody.h"
#include "session/IProfileModel.h"
#include "shell/SceneType.h"
#include "ui/IView.h"
#include "ui/LayerContainer.h"
#include "ui/ViewType.h"
#include "ui/WindowManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <set>
#include <stdexcept>
#include <utility>

namespace cardroom::autoplay {

namespace {

using engine::json::Value;
using match::PlayedCardType;
using match::TurnDataCard;
using Events = net::WebsocketHandlingEvents;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* LanguageScreen = "LanguageSelectionScreen";
constexpr const char* LoginScreen = "LoginScreen(Android)";
constexpr const char* LobbyScreenName = "LobbyScreen";
constexpr const char* GameplayScreenName = "GameplayScreen";
constexpr const char* ReplayPopupName = "ReplayPopup";
constexpr const char* StayOrLeavePopupName = "StayorLeavePopup";
// A player looks once the cards have stood still this many frames, and at the latest after the longer wait.
constexpr int RestFrames = 3;
constexpr int LongestLookFrames = 90;
// A card with a choice is picked first; its target is tapped once the table has raised it. A tap that missed a
// card still settling is tried again every few frames, up to a bound.
constexpr int RetapFrames = 8;
constexpr int MoveGiveUpFrames = 180;
// The screen may trail the model while cards fly; it must agree with it within this many frames at rest.
constexpr int ScreenMismatchFrames = 60;

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

struct Autoplay::PendingMove {
    PlayedCardType type = PlayedCardType::Attack;
    std::string card;
    std::string target;
    bool twoTaps = false;
    int frames = 0;
    // The gameplay controller wrote the move into the model (the tap that made it was delivered then).
    bool written = false;
    std::optional<Clock::time_point> tappedAt;
    // The playable cards the move was chosen from; new ones (another attacker added a card) make it stale.
    match::ValidCardsPtr chosenFrom;
    int missedTargetTaps = 0;
};

Autoplay::Autoplay(engine::World& world, engine::FrameLoop& loop, AutoplayBackend& backend,
                   RunStatistics& statistics, AutoplayHost host, AutoplayOptions options)
    : _world(world), _loop(loop), _backend(backend), _statistics(statistics), _screens(world, std::move(host)),
      _options(std::move(options)), _policy(_options.seed) {
    _loop.SetExceptionHandler([this](std::string_view phase, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Fault("an exception reached the frame loop in " + std::string(phase) + ": " + e.what());
        } catch (...) {
            Fault("an exception reached the frame loop in " + std::string(phase));
        }
    });
    _viewShownListener = ui::WindowManager::OnAnyViewShown().AddListener(
        [this](const ui::IView& view) { _opened.insert(view.RootNode().Name()); });
    auto& network = _screens.Host().applicationContext().Resolve<net::NetworkService>();
    // The server's side as it came off the wire, raised on the transport thread after the event's stream was
    // set: on the main thread it runs right after the game service applied that event.
    _subscriptions += network.OnReceivedWebSocketEvent(
        [alive = _lifetime.Watch(), this](int eventId, const std::string&, const std::string& raw) {
            const auto arrived = Clock::now();
            engine::MainThreadDispatcher::Main().Post([alive, this, eventId, raw, arrived] {
                if (alive) {
                    OnRawEvent(eventId, raw, arrived);
                }
            });
        });
    _subscriptions += network.ObserveEvent<net::ValidCardsReceiveBody>(Events::ValidCards)
                          .Subscribe([this](const auto& body) {
                              if (body && _model) {
                                  _validCardsFor = _model->NextUserData().Value();
                              }
                          });
}

Autoplay::~Autoplay() {
    _lifetime.End();
    ui::WindowManager::OnAnyViewShown().RemoveListener(_viewShownListener);
    DetachMatch();
    _subscriptions.Dispose();
    _loop.SetExceptionHandler(nullptr);
}

bool Autoplay::Run() {
    if (!SignIn()) {
        return false;
    }
    _userId = _screens.Host().applicationContext().Resolve<session::IProfileModel>().UserId();
    bool inLobby = OpenView(LobbyScreenName) != nullptr;
    while (_matches < _options.matches) {
        const bool visit = _options.visitEvery > 0 && _matches % _options.visitEvery == 0;
        if (inLobby) {
            if (!AnswerLobbyPopups() || !CheckHudGold() || (visit && !VisitLobbyPanels()) || !TopUpGold() ||
                !ChooseTable()) {
                return false;
            }
        }
        _smileyDue = visit;
        if (!PlayMatch()) {
            return false;
        }
        ++_matches;
        Progress(Format("autoplay: match %.0f of %.0f over, rss %.1f MB", _matches, _options.matches,
                        ProcessStatistics::ResidentMegabytes()));
        const bool playOn = _matches < _options.matches;
        if (!AfterMatch(playOn)) {
            return false;
        }
        inLobby = OpenView(LobbyScreenName) != nullptr;
    }
    if (!inLobby) {
        Fault("the run did not end in the lobby");
    }
    return !HasFault();
}

std::string Autoplay::SummaryLine() const {
    return "autoplay: " + std::to_string(_matches) + " matches, " + std::to_string(_moves) + " moves, " +
           std::to_string(_faults.size()) + " faults";
}

// Steps of the run.

bool Autoplay::SignIn() {
    // A first start shows the language screen, then the login screen; a stored sign-in goes straight on to the
    // lobby, or to the match the player is still seated in.
    bool languageTapped = false;
    bool loginTapped = false;
    const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(_options.screenBound * 2);
    return RunUntil(
        [&] {
            if (OpenView(LobbyScreenName) != nullptr || OpenView(GameplayScreenName) != nullptr) {
                return true;
            }
            if (engine::Node* screen = _screens.ShownView(ui::ViewType::Screen, LanguageScreen);
                screen != nullptr && !languageTapped) {
                if (engine::Node* button = screen->Find(_options.language)) {
                    languageTapped = TryTap(*button);
                }
            }
            if (engine::Node* screen = _screens.ShownView(ui::ViewType::Screen, LoginScreen);
                screen != nullptr && !loginTapped) {
                // The development identity of this device, else the first provider offered (both local).
                for (const char* provider : {"Editor", "Google", "Facebook"}) {
                    engine::Node* button = screen->Find(provider);
                    if (button != nullptr && button->ActiveInHierarchy()) {
                        loginTapped = TryTap(*button);
                        break;
                    }
                }
            }
            return false;
        },
        bound, "the lobby after the sign-in");
}

engine::Node* Autoplay::ForeignLobbyPopup(const std::string& except, bool& popupsPending) {
    popupsPending = false;
    engine::Context* context = _screens.SceneContext(shell::SceneNames::LOBBY);
    auto* windows = context != nullptr ? dynamic_cast<ui::WindowManager*>(context->TryResolve<ui::IWindowManager>())
                                       : nullptr;
    if (windows == nullptr) {
        return nullptr;
    }
    popupsPending = windows->QueuedPopupCount() > 0 || windows->OpenControllerOf(ui::ViewType::Popup) != nullptr;
    if (windows->OpenControllerOf(ui::ViewType::Popup) == nullptr) {
        return nullptr;
    }
    engine::Node& layer = context->Resolve<ui::LayerContainer>().GetLayer(ui::ViewType::Popup).Transform();
    for (std::size_t i = 0; i < layer.ChildCount(); ++i) {
        engine::Node& popup = layer.Child(i);
        if (popup.ActiveInHierarchy() && popup.Name() != except && _opened.contains(popup.Name())) {
            return &popup;
        }
    }
    return nullptr;
}

bool Autoplay::AnswerPopup(engine::Node& popup) {
    // Claim the gift, skip the offer, acknowledge the message; without a button, a tap on the pop-up itself.
    static const char* const Answers[] = {"Claim", "Panel/Claim", "Panel/Skip", "Panel/Ok", "Panel/Close", "Close"};
    if (_backend.HasQueuedTaps() || _loop.FrameCount() < _lastAnswerFrame + 45) {
        return false;
    }
    for (const char* answer : Answers) {
        engine::Node* button = popup.Find(answer);
        if (button != nullptr && button->ActiveInHierarchy() && TryTap(*button)) {
            _lastAnswerFrame = _loop.FrameCount();
            return true;
        }
    }
    if (TryTap(popup)) {
        _lastAnswerFrame = _loop.FrameCount();
        return true;
    }
    return false;
}

bool Autoplay::AnswerLobbyPopups() {
    std::uint64_t quietSince = _loop.FrameCount();
    return RunUntil(
        [&] {
            bool pending = false;
            engine::Node* popup = ForeignLobbyPopup("", pending);
            if (!pending) {
                // Quiet for a second: nothing more is coming.
                return _loop.FrameCount() >= quietSince + 60;
            }
            quietSince = _loop.FrameCount();
            if (popup != nullptr) {
                AnswerPopup(*popup);
            }
            return false;
        },
        _options.screenBound, "the end of the lobby's pop-ups");
}

bool Autoplay::VisitLobbyPanels() {
    // The settings, the profile, then the store with each of its tabs.
    if (!TapButton(LobbyScreenName, "Settings") || !WaitForView("SettingsPopup") ||
        !TapButton("SettingsPopup", "Panel/Close") || !WaitUntilClosed("SettingsPopup")) {
        return false;
    }
    if (!TapButton("Hud", "Bar/Profile") || !WaitForView("ProfilePopup") ||
        !TapButton("ProfilePopup", "Panel/Close") || !WaitUntilClosed("ProfilePopup")) {
        return false;
    }
    if (!TapButton("Hud", "Bar/Store") || !WaitForView("StorePanel")) {
        return false;
    }
    // Each tab toggle in turn, the first (the one the store opens on) last.
    engine::Node* store = OpenView("StorePanel");
    engine::Node* toggles = store != nullptr ? store->Find("Panel/Toggles") : nullptr;
    std::vector<std::string> tabs;
    for (std::size_t i = 0; toggles != nullptr && i < toggles->ChildCount(); ++i) {
        tabs.push_back("Panel/Toggles/" + toggles->Child(i).Name());
    }
    if (tabs.empty()) {
        Fault("StorePanel/Panel/Toggles: the store shows no tabs");
        return false;
    }
    std::rotate(tabs.begin(), tabs.begin() + 1, tabs.end());
    for (const std::string& tab : tabs) {
        if (!TapButton("StorePanel", tab)) {
            return false;
        }
        WaitForFrames(20);
    }
    return TapButton("StorePanel", "Panel/Close") && WaitUntilClosed("StorePanel") && VisitWheel();
}

bool Autoplay::VisitWheel() {
    // The wheel takes a spin now and then: its HUD button takes taps while one is due.
    engine::Node* hud = OpenView("Hud");
    engine::Node* node = hud != nullptr ? hud->Find("Bar/Wheel") : nullptr;
    auto* button = node != nullptr ? node->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr || !node->ActiveInHierarchy() || !button->IsInteractable()) {
        return true;
    }
    if (!TapButton("Hud", "Bar/Wheel") || !WaitForView("WheelScreen")) {
        return false;
    }
    // The sword takes a drag once the wheel turns; let go, it flies into the wheel and stops it.
    economy::WheelSword* sword = nullptr;
    if (!RunUntil(
            [&] {
                engine::Node* screen = OpenView("WheelScreen");
                engine::Node* swordNode = screen != nullptr ? screen->Find("SwordArea/Sword") : nullptr;
                sword = swordNode != nullptr ? swordNode->GetComponent<economy::WheelSword>() : nullptr;
                return sword != nullptr && sword->IsDraggable() && _screens.HitPointOf(*swordNode).has_value();
            },
            _options.screenBound, "the wheel's sword to take a drag")) {
        return false;
    }
    const glm::vec2 from = *_screens.HitPointOf(sword->GetNode());
    _backend.QueueDrag(from, from + glm::vec2(_world.ScreenSize().x * 0.25f, 0.0f), 10);
    _loop.RequestFrame();
    // A gold sector shows its prize to claim, then the lobby; a discount opens the store on its offer.
    bool storeOpened = false;
    if (!RunUntil(
            [&] {
                if (OpenView("StorePanel") != nullptr) {
                    storeOpened = true;
                    return true;
                }
                bool pending = false;
                if (engine::Node* popup = ForeignLobbyPopup("", pending)) {
                    AnswerPopup(*popup);
                    return false;
                }
                return !pending && _screens.ShownViewAnywhere("WheelScreen") == nullptr &&
                       OpenView(LobbyScreenName) != nullptr;
            },
            _options.screenBound, "the lobby after the wheel's spin")) {
        return false;
    }
    return !storeOpened || (TapButton("StorePanel", "Panel/Close") && WaitUntilClosed("StorePanel") &&
                            WaitForView(LobbyScreenName));
}

bool Autoplay::TopUpGold() {
    auto& context = _screens.Host().applicationContext();
    auto& profile = context.Resolve<session::IProfileModel>();
    const auto* room = context.Resolve<match::RoomService>().RoomByType().Find(_options.table);
    if (room == nullptr || room->currency != "gold" || profile.Gold().Value() >= 2 * room->amount) {
        return true;
    }
    // The settings' coins button (a debug build's and the editor's) tops the profile up, as a tester would.
    if (!TapButton(LobbyScreenName, "Settings") || !WaitForView("SettingsPopup")) {
        return false;
    }
    engine::Node* settings = _screens.ShownViewAnywhere("SettingsPopup");
    engine::Node* coins = settings != nullptr ? settings->Find("Panel/GetCoins") : nullptr;
    if (coins != nullptr && coins->ActiveInHierarchy()) {
        const std::int32_t before = profile.Gold().Value();
        if (!TapButton("SettingsPopup", "Panel/GetCoins") ||
            !RunUntil([&] { return profile.Gold().Value() > before; }, 10s, "the gold of the coins button")) {
            return false;
        }
    }
    if (!TapButton("SettingsPopup", "Panel/Close") || !WaitUntilClosed("SettingsPopup")) {
        return false;
    }
    if (profile.Gold().Value() < room->amount) {
        Fault("not enough gold for the " + _options.table + " table (" + std::to_string(profile.Gold().Value()) +
              " of " + std::to_string(room->amount) + ")");
        return false;
    }
    return true;
}

bool Autoplay::CheckHudGold() {
    auto& profile = _screens.Host().applicationContext().Resolve<session::IProfileModel>();
    std::string shown;
    const auto digits = [&] {
        engine::Node* hud = OpenView("Hud");
        engine::Node* amount = hud != nullptr ? hud->Find("Bar/Gold/Amount") : nullptr;
        auto* text = amount != nullptr ? amount->GetComponent<engine::Text>() : nullptr;
        shown = text != nullptr ? text->GetText() : "";
        std::string out;
        for (const char c : shown) {
            if (std::isdigit(static_cast<unsigned char>(c))) {
                out += c;
            }
        }
        return out;
    };
    if (_loop.RunUntil([&] { return HasFault() || digits() == std::to_string(profile.Gold().Value()); },
                       engine::Seconds(3.0))) {
        return !HasFault();
    }
    Fault("Hud/Bar/Gold/Amount shows \"" + shown + "\", the profile holds " + std::to_string(profile.Gold().Value()) +
          " gold");
    return false;
}

bool Autoplay::ChooseTable() {
    if (_options.table == "bonus") {
        if (!TapButton(LobbyScreenName, "Strip/GameTypePanel/Bonus")) {
            return false;
        }
    } else {
        if (!TapButton(LobbyScreenName, "Strip/GameTypePanel/Game")) {
            return false;
        }
        // The strip slides to the size tiles; they take taps once it has arrived.
        lobby::GameSizeButton* tile = nullptr;
        if (!RunUntil(
                [&] {
                    engine::Node* node = _screens.ShownView(ui::ViewType::Screen, LobbyScreenName);
                    auto* screen = node != nullptr ? node->GetComponent<lobby::LobbyScreen>() : nullptr;
                    if (screen == nullptr || !screen->IsGameSizeContainerInteractable()) {
                        return false;
                    }
                    for (lobby::GameSizeButton* button : screen->GameSizeButtons()) {
                        std::string size = button->Size();
                        std::transform(size.begin(), size.end(), size.begin(),
                                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                        if (size == _options.table) {
                            tile = button;
                        }
                    }
                    return tile != nullptr;
                },
                _options.screenBound, "the " + _options.table + " table's tile")) {
            return false;
        }
        if (!TapButton(LobbyScreenName, Screens::Describe(&tile->GetNode()).substr(std::string(LobbyScreenName).size() + 1))) {
            return false;
        }
    }
    return WaitForView(GameplayScreenName);
}

bool Autoplay::PlayMatch() {
    _gameEnded = false;
    _roundEndedTheGame = false;
    _movesThisMatch = 0;
    _actedOn = nullptr;
    _framesOnTurn = 0;
    _pending.reset();
    const bool played = RunUntil(
        [this] {
            StepMatch();
            return _gameEnded && _roundEndedTheGame;
        },
        _options.matchBound, "the end of match " + std::to_string(_matches + 1));
    _resumed = false;
    return played;
}

bool Autoplay::AfterMatch(bool playOn) {
    // The result pop-up, then the replay offer. A player out before the others waits on the leave choice.
    const bool offered = RunUntil(
        [this] {
            if (engine::Node* stay = _screens.ShownView(ui::ViewType::Popup, StayOrLeavePopupName)) {
                if (engine::Node* button = stay->Find("Panel/Stay")) {
                    TryTap(*button);
                }
                return false;
            }
            return OpenView(ReplayPopupName) != nullptr;
        },
        _options.screenBound, "the replay offer");
    if (!offered) {
        return false;
    }
    auto& context = _screens.Host().applicationContext();
    const auto* room = context.Resolve<match::RoomService>().RoomByType().Find(_options.table);
    const std::int32_t gold = context.Resolve<session::IProfileModel>().Gold().Value();
    const bool affordable = room == nullptr || room->currency != "gold" || gold >= 2 * room->amount;
    if (playOn && affordable) {
        // The same table deals again in the same scene.
        _cardsCounts.clear();
        _validCardsFor = nullptr;
        _serverHand.Forget();
        return TapButton(ReplayPopupName, "Panel/Yes") && WaitUntilClosed(ReplayPopupName);
    }
    if (!TapButton(ReplayPopupName, "Panel/No")) {
        return false;
    }
    DetachMatch();
    return WaitForView(LobbyScreenName);
}

bool Autoplay::SendSmiley() {
    // The own seat opens its small menu; its smileys button the chat panel; a smiley closes it.
    engine::Node* screen = _screens.ShownView(ui::ViewType::Screen, GameplayScreenName);
    if (screen == nullptr) {
        return true;
    }
    if (!TapButton(GameplayScreenName, "MainPlayer") || !TapButton(GameplayScreenName, "Options/Smileys") ||
        !WaitForView("MessagePanel")) {
        return false;
    }
    // The panel fills itself with the smileys as their instances arrive; the first one shown is chosen.
    std::string smiley;
    const auto found = [&] {
        engine::Node* panel = _screens.ShownViewAnywhere("MessagePanel");
        auto* view = panel != nullptr ? panel->GetComponent<gameplay::MessagePanel>() : nullptr;
        if (view == nullptr) {
            return false;
        }
        engine::Node& smileys = view->SmileysContainer();
        for (std::size_t i = 0; i < smileys.ChildCount(); ++i) {
            if (_screens.HitPointOf(smileys.Child(i))) {
                smiley = Screens::Describe(&smileys.Child(i));
                return true;
            }
        }
        return false;
    };
    _loop.RunUntil([&] { return HasFault() || found(); }, engine::Seconds(2.0));
    if (HasFault()) {
        return false;
    }
    if (!smiley.empty()) {
        return TapButton("MessagePanel", smiley.substr(smiley.find('/') + 1)) && WaitUntilClosed("MessagePanel");
    }
    // A panel without a smiley to choose is a finding, not the end of the run: it is told, and the panel is
    // closed the way a player closes it, by a tap beside it.
    Warning("MessagePanel: the chat panel opened without a smiley to choose");
    return TapBesideViews() && WaitUntilClosed("MessagePanel");
}

bool Autoplay::TapBesideViews() {
    const glm::vec2 size = _world.ScreenSize();
    for (float y = 0.95f; y > 0.05f; y -= 0.05f) {
        for (float x = 0.95f; x > 0.05f; x -= 0.05f) {
            const glm::vec2 point(size.x * x, size.y * y);
            if (_screens.HitAt(point) == nullptr) {
                _backend.QueueTap(point);
                _loop.RequestFrame();
                _loop.RunUntil([this] { return !_backend.HasQueuedTaps(); }, engine::Seconds(1.0));
                return true;
            }
        }
    }
    Fault("no place on the screen where a tap reaches nothing, to close a panel beside it");
    return false;
}

// Waiting and tapping.

bool Autoplay::RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound,
                        const std::string& whatIsAwaited) {
    if (HasFault()) {
        return false;
    }
    const bool held = _loop.RunUntil([&] { return HasFault() || condition(); }, engine::Seconds(bound));
    if (HasFault()) {
        return false;
    }
    if (!held) {
        if (_loop.QuitRequested()) {
            Fault("the program was asked to quit while waiting for " + whatIsAwaited);
        } else {
            Fault(whatIsAwaited + " did not come within " +
                  Format("%.0f s", std::chrono::duration<double>(bound).count()) + " (scene " +
                  _screens.ActiveScene() + ")");
        }
        return false;
    }
    return true;
}

bool Autoplay::TryTap(const engine::Node& node, float searchRadius) {
    if (_backend.HasQueuedTaps()) {
        return false;
    }
    const auto point = _screens.HitPointOf(node, searchRadius);
    if (!point) {
        return false;
    }
    _backend.QueueTap(*point);
    _loop.RequestFrame();
    return true;
}

bool Autoplay::TapButton(const std::string& view, const std::string& path) {
    if (HasFault()) {
        return false;
    }
    engine::Node* target = nullptr;
    // A pop-up the lobby opens by itself meanwhile is answered first; the tap's bound starts again after it.
    auto blockedSince = Clock::now();
    bool tapped = false;
    _loop.RunUntil(
        [&] {
            if (HasFault()) {
                return true;
            }
            bool pending = false;
            if (engine::Node* popup = ForeignLobbyPopup(view, pending)) {
                if (AnswerPopup(*popup)) {
                    blockedSince = Clock::now();
                }
                return false;
            }
            engine::Node* root = OpenView(view);
            target = root != nullptr ? root->Find(path) : nullptr;
            tapped = target != nullptr && TryTap(*target);
            return tapped || Clock::now() - blockedSince > _options.tapBound;
        },
        engine::Seconds(_options.screenBound * 2));
    if (HasFault()) {
        return false;
    }
    if (!tapped) {
        engine::Node* root = _screens.ShownViewAnywhere(view);
        target = root != nullptr ? root->Find(path) : nullptr;
        if (root == nullptr) {
            Fault(view + "/" + path + ": the view is not shown");
        } else if (!_opened.contains(view)) {
            Fault(view + "/" + path + ": the view did not finish opening");
        } else if (target == nullptr) {
            Fault(view + "/" + path + ": the view has no such button");
        } else {
            const auto point = _screens.ScreenPointOf(*target).value_or(glm::vec2(-1.0f));
            Fault(view + "/" + path + ": the tap at " + Screens::DescribePoint(point) + " hits nothing of it: " +
                  _screens.MissReason(*target, point));
        }
        return false;
    }
    // Delivered with the next frame's events.
    _loop.RunUntil([this] { return !_backend.HasQueuedTaps(); }, engine::Seconds(1.0));
    return true;
}

engine::Node* Autoplay::OpenView(const std::string& view) {
    engine::Node* node = _screens.ShownViewAnywhere(view);
    if (node == nullptr) {
        _opened.erase(view);
        return nullptr;
    }
    return _opened.contains(view) ? node : nullptr;
}

bool Autoplay::WaitForView(const std::string& view) {
    return RunUntil([&] { return OpenView(view) != nullptr; }, _options.screenBound, "the view " + view);
}

bool Autoplay::WaitUntilClosed(const std::string& view) {
    return RunUntil([&] { return _screens.ShownViewAnywhere(view) == nullptr; }, _options.screenBound,
                    "the closing of " + view);
}

void Autoplay::WaitForFrames(int frames) {
    const std::uint64_t until = _loop.FrameCount() + static_cast<std::uint64_t>(frames);
    _loop.RunUntil([&] { return HasFault() || _loop.FrameCount() >= until; }, engine::Seconds(10.0));
}

// The match.

match::IGameplayModel* Autoplay::Model() const {
    engine::Context* context = _screens.SceneContext(shell::SceneNames::GAMEPLAY);
    return context != nullptr ? context->TryResolve<match::IGameplayModel>() : nullptr;
}

gameplay::CardPool* Autoplay::Pool() const {
    engine::Context* context = _screens.SceneContext(shell::SceneNames::GAMEPLAY);
    auto* pool = context != nullptr ? context->TryResolve<gameplay::ICardPool>() : nullptr;
    return dynamic_cast<gameplay::CardPool*>(pool);
}

void Autoplay::AttachMatch(match::IGameplayModel& model) {
    DetachMatch();
    _model = &model;
    _cardsCounts.clear();
    _validCardsFor = nullptr;
    _serverHand.Forget();
    // Subscribed after the game service and the gameplay controller: the controller writes the player's own
    // move while it handles the tap, in the frame's events.
    _matchSubscriptions += model.PlayedCardByClient().Subscribe([this](const match::PlayBodyPtr& body) {
        OnOwnMoveWritten(body);
    });
}

void Autoplay::DetachMatch() {
    _matchSubscriptions.Dispose();
    _model = nullptr;
    _pending.reset();
}

void Autoplay::StepMatch() {
    // The model is followed from the scene's start (the first turn may come while the screen opens); the
    // player acts once the screen is shown.
    match::IGameplayModel* model = Model();
    if (model != nullptr && model != _model) {
        AttachMatch(*model);
    }
    if (model == nullptr || OpenView(GameplayScreenName) == nullptr) {
        return;
    }
    if (_pending) {
        ContinueMove();
        return;
    }
    const bool atRest = CardsAtRest();
    // While the table waits for its players (the loading pop-up) the screen is cleared for the next deal and the
    // model still holds the last game's table: nothing to compare. Once the game is over (the round that ended
    // it, or the player's result) the screen clears the hand for the result while the model keeps the cards the
    // player ended with.
    const bool waitingForPlayers = _screens.ShownView(ui::ViewType::Popup, "GameplayLoadingPopup") != nullptr;
    const bool over = _gameEnded || _roundEndedTheGame;
    if (atRest && !waitingForPlayers && !over) {
        CheckScreen();
    } else if (waitingForPlayers || over) {
        _screenMismatchFrames = 0;
    }
    if (_gameEnded || HasFault()) {
        return;
    }
    const auto next = model->NextUserData().Value();
    // The chat, between two moves of the player: right after one was confirmed, while another has the turn.
    if (_smileyDue && atRest && _movesThisMatch > 0 && next && next->nextUser != _userId && !waitingForPlayers) {
        _smileyDue = false;
        SendSmiley();
        return;
    }
    if (!next || next->nextUser != _userId || next == _actedOn || _validCardsFor != next) {
        _framesOnTurn = 0;
        return;
    }
    // The hand made the playable cards tappable from the same answer: the player looks once they stand still.
    if (++_framesOnTurn < LongestLookFrames && !atRest) {
        return;
    }
    _actedOn = next;
    ChooseMove();
}

bool Autoplay::CardsAtRest() {
    _framesAtRest = _cardMotion.Still(Pool()) ? _framesAtRest + 1 : 0;
    return _framesAtRest >= RestFrames;
}

void Autoplay::CheckScreen() {
    gameplay::CardPool* pool = Pool();
    if (pool == nullptr || _model == nullptr || _pending) {
        _screenMismatchFrames = 0;
        return;
    }
    auto faults = CheckScreenAgainstModel(ShownCardsOf(*pool), *_model);
    const auto counters = CheckSeatCounters(*_model, _cardsCounts, _userId);
    faults.insert(faults.end(), counters.begin(), counters.end());
    if (faults.empty()) {
        _screenMismatchFrames = 0;
        return;
    }
    // The screen may trail the model while cards fly.
    if (++_screenMismatchFrames >= ScreenMismatchFrames) {
        Fault(faults.front());
    }
}

void Autoplay::ChooseMove() {
    const auto next = _model->NextUserData().Value();
    const auto validCards = _model->ValidCards().Value();
    const std::vector<match::ValidCardData> valid = validCards ? *validCards : std::vector<match::ValidCardData>();
    // The acting attacker taps a playable card or the pass button; with nothing to add the server passes for
    // him. The defender beats, swaps or takes.
    const Turn turn{valid, next->defender == _userId, _model->RoundEndData().Value() != nullptr || TableOf(*_model).empty()};
    if (const auto move = _policy.Choose(turn)) {
        BeginMove(move->type, move->card, move->target);
    }
}

void Autoplay::BeginMove(PlayedCardType type, std::string card, std::string target) {
    _pending = std::make_unique<PendingMove>();
    _pending->type = type;
    _pending->card = std::move(card);
    _pending->target = std::move(target);
    _pending->twoTaps = NeedsSecondTap();
    _pending->chosenFrom = _model->ValidCards().Value();
    TapFirst();
}

bool Autoplay::NeedsSecondTap() const {
    const auto valid = _model->ValidCards().Value();
    return valid && MovePolicy::NeedsSecondTap(*valid, _pending->type, _pending->card);
}

bool Autoplay::TapFirst() {
    switch (_pending->type) {
    case PlayedCardType::Take:
    case PlayedCardType::Pass: {
        engine::Node* screen = _screens.ShownView(ui::ViewType::Screen, GameplayScreenName);
        engine::Node* button = screen != nullptr ? screen->Find(match::PlayedCardTypeName(_pending->type)) : nullptr;
        return button != nullptr && TryTap(*button);
    }
    default: {
        gameplay::CardPool* pool = Pool();
        if (pool == nullptr) {
            return false;
        }
        gameplay::ICardView& card = pool->GetCardWithCode(_pending->card);
        // Cards of a fan overlap: where this card is the one a press reaches, nearest its centre.
        return card.Placement() == gameplay::CardPlacement::InHand && TryTap(card.Transform(), 240.0f);
    }
    }
}

std::string Autoplay::PickedCard() const {
    engine::Context* context = _screens.SceneContext(shell::SceneNames::GAMEPLAY);
    auto* windows = context != nullptr ? dynamic_cast<ui::WindowManager*>(context->TryResolve<ui::IWindowManager>())
                                       : nullptr;
    auto* screen = windows != nullptr ? dynamic_cast<gameplay::GameplayViewController*>(
                                            windows->OpenControllerOf(ui::ViewType::Screen))
                                      : nullptr;
    return screen != nullptr && screen->SelectedCard() != nullptr ? screen->SelectedCard()->Name() : std::string();
}

void Autoplay::ContinueMove() {
    PendingMove& move = *_pending;
    if (move.written) {
        // Waiting for the server's confirmation.
        if (++move.frames > MoveGiveUpFrames * 10) {
            Fault("the server did not confirm the move " + match::PlayedCardTypeName(move.type) + " " + move.card);
        }
        return;
    }
    if (_model->ValidCards().Value() != move.chosenFrom) {
        // The table changed before the move was made: the player looks again and chooses anew.
        _pending.reset();
        _actedOn = nullptr;
        _framesOnTurn = 0;
        return;
    }
    if (++move.frames >= MoveGiveUpFrames) {
        std::string where;
        if (gameplay::CardPool* pool = Pool(); pool != nullptr && !move.card.empty()) {
            gameplay::ICardView& card = pool->GetCardWithCode(move.card);
            const auto point = _screens.ScreenPointOf(card.Transform()).value_or(glm::vec2(-1.0f));
            where = ": GameplayScreen card " + move.card + " (" + gameplay::CardPlacementName(card.Placement()) +
                    ") at " + Screens::DescribePoint(point) + ", " + _screens.MissReason(card.Transform(), point);
            if (move.twoTaps) {
                where += "; the picked card is \"" + PickedCard() + "\"";
                if (!move.target.empty()) {
                    gameplay::ICardView& target = pool->GetCardWithCode(move.target);
                    const auto at = _screens.ScreenPointOf(target.Transform()).value_or(glm::vec2(-1.0f));
                    where += "; the target " + move.target + " (" + gameplay::CardPlacementName(target.Placement()) +
                             ") at " + Screens::DescribePoint(at) + ", " + _screens.MissReason(target.Transform(), at);
                }
            }
        } else if (engine::Node* screen = _screens.ShownView(ui::ViewType::Screen, GameplayScreenName)) {
            if (engine::Node* button = screen->Find(match::PlayedCardTypeName(move.type))) {
                const auto point = _screens.ScreenPointOf(*button).value_or(glm::vec2(-1.0f));
                where = ": GameplayScreen/" + button->Name() + " at " + Screens::DescribePoint(point) + ", " +
                        _screens.MissReason(*button, point);
            }
        }
        Fault("the move " + match::PlayedCardTypeName(move.type) + " " + move.card +
              (move.target.empty() ? "" : " on " + move.target) + " was not made by its taps" + where);
        return;
    }
    const bool picked = move.twoTaps && PickedCard() == move.card;
    if (move.frames % RetapFrames != 0 || (!picked && !CardsAtRest())) {
        return;
    }
    if (!picked) {
        TapFirst();
        return;
    }
    gameplay::CardPool* pool = Pool();
    if (pool == nullptr) {
        return;
    }
    bool tapped = false;
    if (move.type == PlayedCardType::Swapped) {
        for (gameplay::ICardView* slot : pool->PlaceholderCards()) {
            if (slot->RootNode().ActiveInHierarchy() && slot->Placement() == gameplay::CardPlacement::OnTable &&
                slot->IsColliderEnabled()) {
                tapped = TryTap(slot->Transform(), 60.0f);
                break;
            }
        }
    } else {
        gameplay::ICardView& target = pool->GetCardWithCode(move.target);
        tapped = target.Placement() == gameplay::CardPlacement::OnTable && TryTap(target.Transform(), 60.0f);
    }
    if (!tapped && ++move.missedTargetTaps % 3 == 0) {
        // The targets are not raised (the table was laid out again): the card is put back and picked anew.
        TapFirst();
    }
}

void Autoplay::OnOwnMoveWritten(const match::PlayBodyPtr& body) {
    if (!body || !_pending || _pending->written || _pending->type != body->PlayedCardType() ||
        _pending->card != body->card.value_or("")) {
        return;
    }
    _pending->written = true;
    _pending->frames = 0;
    _pending->tappedAt = _backend.LastTapDelivered();
    if (LaysCard(_pending->type)) {
        _serverHand.Laid(_pending->card);
    }
}

// The server's messages.

void Autoplay::OnRawEvent(int eventId, const std::string& rawData, Clock::time_point arrived) {
    if (HasFault() || _model == nullptr || _model != Model()) {
        return;
    }
    switch (static_cast<Events>(eventId)) {
    case Events::PlayedCard:
        CheckPlayedCard(rawData, arrived);
        break;
    case Events::GetCards:
        CheckGetCards(rawData);
        break;
    case Events::GameEndData:
        CheckGameEnd(rawData);
        break;
    case Events::ReconnectGameState:
        _resumed = true;
        _serverHand.Forget();
        if (_pending) {
            Fault("the server refused the move " + match::PlayedCardTypeName(_pending->type) + " " + _pending->card);
        }
        break;
    default:
        break;
    }
}

void Autoplay::CheckPlayedCard(const std::string& rawData, Clock::time_point arrived) {
    const auto move = ReadServerMove(rawData);
    if (!move) {
        return;
    }
    if (const auto faults = CheckModelAfterMove(*_model, *move, _serverHand, true); !faults.empty()) {
        Fault(faults.front());
        return;
    }
    if (move->moverCards) {
        _cardsCounts[move->mover] = *move->moverCards;
    }
    if (move->mover == _userId && _pending) {
        if (move->type != _pending->type || (LaysCard(move->type) && move->card != _pending->card)) {
            Fault(move->Where() + ": the server confirmed " + move->played + " for the tapped " +
                  match::PlayedCardTypeName(_pending->type) + " " + _pending->card);
            return;
        }
        if (_pending->tappedAt) {
            // The wire and the server, from the tap's delivery: not the wait for the frame that applies it.
            _statistics.AddMoveRoundTrip(std::chrono::duration<double, std::milli>(arrived - *_pending->tappedAt).count());
        }
        ++_moves;
        ++_movesThisMatch;
        _pending.reset();
    }
    if (move->gameEnded) {
        _roundEndedTheGame = true;
    }
}

void Autoplay::CheckGetCards(const std::string& rawData) {
    const auto raw = Value::parse(rawData, nullptr, false);
    if (!raw.is_object()) {
        return;
    }
    _serverHand.Dealt(CodesOf(raw["cards"]));
    if (const auto faults = CheckModelAfterCards(*_model, _serverHand); !faults.empty()) {
        Fault(faults.front());
    }
}

void Autoplay::CheckGameEnd(const std::string& rawData) {
    if (const auto faults = CheckModelAfterResult(*_model, rawData); !faults.empty()) {
        Fault(faults.front());
        return;
    }
    _gameEnded = true;
    if (_pending && !_pending->written) {
        _pending.reset();
    }
}

void Autoplay::Warning(std::string text) {
    Progress("autoplay: warning: " + text);
    _warnings.push_back(std::move(text));
}

void Autoplay::Fault(std::string text) {
    _faults.push_back(std::move(text));
}

void Autoplay::Progress(const std::string& line) const {
    if (_progress) {
        _progress(line);
    }
}

} // namespace cardroom::autoplay
