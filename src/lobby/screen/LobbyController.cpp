/*
 * Runs the lobby screen: it fills the size tiles from the room catalogue, reacts to the buttons
 * and asks the server for a room. A plain game goes through the model's state to the size panel
 * and a tile press there sends the request, while the bonus game sends it directly. The answer
 * comes back through OnAllowPlay, which either counts the stake off the player's balance and loads
 * the gameplay scene, or unlocks the panel and reports the refusal. The requested room type is the
 * link between question and answer.
 */
#include "lobby/screen/LobbyController.h"
#include "lobby/settings/SettingsController.h"

#include <stdexcept>

#include "lobby/screen/INotEnoughCurrencyPopups.h"
#include "log/Lumbermill.h"
#include "match/RoomService.h"
#include "match/records/RoomType.h"
#include "net/NetworkService.h"
#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/FindRoomBody.h"
#include "reporting/IAnalyticsEventLogger.h"
#include "session/IProfileModel.h"
#include "shell/ISceneLoader.h"
#include "shell/SceneType.h"
#include "ui/ISoundManager.h"
#include "ui/Listen.h"

#include <algorithm>
#include <cctype>

namespace cardroom::lobby {

namespace {

// Refusal codes that OnAllowPlay compares with the answer's message; other codes are only logged.
constexpr std::int32_t NOT_ENOUGH_GOLD = 1;
constexpr std::int32_t NOT_ENOUGH_SILVER = 3;

std::string Lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

LobbyController::LobbyController(ILobbyModel& lobbyModel, ui::IWindowManager& windowManager,
                                 session::IProfileModel& profileModel, net::NetworkService& networkService,
                                 shell::ISceneLoader& sceneLoader, ui::ISoundManager& soundManager,
                                 match::RoomService& roomService, reporting::IAnalyticsEventLogger& analytics,
                                 INotEnoughCurrencyPopups& notEnough, IPendingRewardChecks& pendingRewards)
    : _lobbyModel(lobbyModel), _windowManager(windowManager), _profileModel(profileModel),
      _networkService(networkService), _sceneLoader(sceneLoader), _soundManager(soundManager),
      _roomService(roomService), _analytics(analytics), _notEnough(notEnough), _pendingRewards(pendingRewards) {
}

void LobbyController::OnInitialize() {
    FillGameSizeButtons();
    _pendingRewards.CheckForNotifications();
    _pendingRewards.CheckForLevelup();
    _subscriptions += ui::Listen(GameTypeButton::OnClickAnimationFinished, [this](GameTypeButton& button) {
        OnGameTypeClickAnimationFinished(button);
    });
    _subscriptions += ui::Listen(GameTypeButton::OnClick, [this] { OnGameTypeClick(); });
    _subscriptions +=
        ui::Listen(GameSizeButton::OnClick, [this](GameSizeButton& button) { OnGameSizeClick(button); });
    _subscriptions += ui::Listen(_view->OnSettingsClick, [this] { OnSettingsClick(); });
    _subscriptions += _lobbyModel.State().AsObservable().ObserveOnMainThread().Subscribe(
        [this](LobbyState state) { OnStateChanged(state); });
    // A last value handed over on subscribing is ignored by OnAllowPlay as long as no room has
    // been requested.
    _subscriptions +=
        _networkService.ObserveEvent<net::AllowPlayBody>(net::WebsocketHandlingEvents::AllowPlay)
            .Subscribe([this](const std::shared_ptr<const net::AllowPlayBody>& body) { OnAllowPlay(*body); });
}

void LobbyController::ShowView(ui::ViewCallback callback) {
    ui::BaseViewController<LobbyScreen>::ShowView(std::move(callback));
    _soundManager.PlayLobbyMusic();
}

void LobbyController::OnRelease() {
    _subscriptions.Dispose();
}

void LobbyController::OnDispose() {
    // Stopping the count keeps its completion from loading the gameplay scene for a disposed
    // controller.
    _stakeCount.Kill();
    _subscriptions.Dispose();
}

// Rooms take tiles in the catalogue's order, and n grows only when a tile is filled. A plain room,
// the bonus room and another plain room therefore use tiles 0 and 1.
void LobbyController::FillGameSizeButtons() {
    const auto& buttons = _view->GameSizeButtons();
    const int level = _profileModel.Level().Value();
    std::size_t n = 0;
    for (const auto& [type, room] : _roomService.RoomByType()) {
        if (type == match::RoomType::Bonus) {
            continue;
        }
        if (n >= buttons.size()) {
            log::Lumbermill::LogError("The lobby has no size tile for the room " + type);
            continue;
        }
        GameSizeButton& button = *buttons[n];
        button.GetNode().SetActive(true);
        // The reset comes before the lock check, so a lock from an earlier fill does not stay on a
        // tile whose room is now open.
        button.ResetLook();
        button.SetSize(type);
        if (room.amount < 0) {
            log::Lumbermill::LogError("The room " + type +
                                      " has a negative stake: " + std::to_string(room.amount));
            button.SetCostText("?");
        } else {
            button.SetCostText(std::to_string(room.amount));
        }
        // The minimum level itself is enough: with minLevel 5, level 4 is locked and level 5 is
        // open.
        if (level < room.minLevel) {
            button.SetLocked();
            button.SetLockedLevel(room.minLevel);
        } else {
            button.SetTypeImageSprite(static_cast<int>(n));
        }
        ++n;
    }
    // Tiles without a room of the catalogue are not offered.
    for (; n < buttons.size(); ++n) {
        buttons[n]->GetNode().SetActive(false);
    }
}

void LobbyController::OnGameTypeClick() {
    // Keeps a second game-type button from being pressed while the tap plays; the end of the tap
    // lifts this again.
    _view->SetGameTypeContainerInteractable(false);
}

void LobbyController::OnGameTypeClickAnimationFinished(GameTypeButton& button) {
    // Remembered so that the button can be returned to idle later, after the panel has moved or
    // the bonus game was refused.
    _selectedGameTypeButton = &button;
    _view->SetGameTypeContainerInteractable(true);
    switch (button.Type()) {
    case LobbyButtonType::Game:
        // Only the model changes here; OnStateChanged moves the panel in response.
        _lobbyModel.State().SetValue(LobbyState::GameSize);
        break;
    case LobbyButtonType::Bonus: {
        const match::RoomData* bonus = _roomService.RoomByType().Find(match::RoomType::Bonus);
        if (bonus == nullptr) {
            log::Lumbermill::LogError("The room catalogue offers no bonus game");
            button.ShowIdleView();
            return;
        }
        // A balance equal to the stake passes: 100 silver pays for a stake of 100. This exit and
        // the one above reset the button themselves, since no request goes out whose answer could
        // do it.
        if (_profileModel.Silver().Value() < bonus->amount) {
            _notEnough.OpenNotEnoughSilver();
            button.ShowIdleView();
            return;
        }
        _analytics.LogEvent("Bonus game", std::string("Click"));
        FindRoom(std::string(match::RoomType::Bonus));
        break;
    }
    case LobbyButtonType::TeamGame:
        break;
    }
}

void LobbyController::OnGameSizeClick(GameSizeButton& button) {
    if (button.IsLocked()) {
        return;
    }
    // Stays blocked until a refusal arrives; when play is allowed it is not lifted, because the
    // scene is about to change.
    _view->SetGameSizeContainerInteractable(false);
    // The answer must carry exactly this lower-case text to be accepted by OnAllowPlay.
    FindRoom(Lower(button.Size()));
    _analytics.LogEvent(button.Size() + " game", std::string("Click"));
}

void LobbyController::FindRoom(const std::string& roomType) {
    // Stored before sending, so the answer has something to match however soon it arrives.
    _requestedRoomType = roomType;
    _networkService.SendMessageUserChannel(net::FindRoomBody(_profileModel.UserId(), roomType));
}

void LobbyController::OnSettingsClick() {
    _soundManager.PlayButtonTapSound();
    _windowManager.Open<SettingsController, SettingsPopup>();
}

void LobbyController::OnStateChanged(LobbyState state) {
    // _state holds the last state acted on, so a repeated value does not restart the slide. A
    // change that comes while the view is hidden is not recorded.
    if (!IsViewVisible() || state == _state) {
        return;
    }
    _state = state;
    switch (_lobbyModel.State().Value()) {
    case LobbyState::GameSize:
        // The pressed button keeps its clicked look during the slide and goes idle once the move
        // has ended.
        _view->MoveToGameSizePanel([this] {
            if (_selectedGameTypeButton != nullptr) {
                _selectedGameTypeButton->ShowIdleView();
            }
        });
        break;
    case LobbyState::GameType:
        _view->MoveToGameTypePanel({});
        break;
    default:
        throw std::out_of_range("state");
    }
}

void LobbyController::OnAllowPlay(const net::AllowPlayBody& body) {
    // Only the answer to this lobby's own question counts: the stream hands a new subscriber its last value,
    // and an answer that came for another screen's request must not start a game from here.
    if (_requestedRoomType.empty() || body.roomType != _requestedRoomType) {
        return;
    }
    // Cleared before acting, so a repeated answer cannot take the stake off twice.
    _requestedRoomType.clear();
    if (body.allowPlay) {
        const bool isBonus = body.roomType == match::RoomType::Bonus;
        const match::RoomData* room = _roomService.RoomByType().Find(body.roomType);
        // An unknown room or a negative stake counts as 0, which leaves the balance as it is.
        const int stake = room != nullptr ? std::max(room->amount, 0) : 0;
        auto& counter = isBonus ? _profileModel.Silver() : _profileModel.Gold();
        // Every integer on the way is written, so the HUD's counter follows the count step by step.
        _stakeCount = engine::Tween::To([&counter] { return counter.Value(); },
                                        [&counter](int value) { counter.SetValue(value); },
                                        counter.Value() - stake, STAKE_COUNT_DURATION)
                          .OnComplete([this] { LoadGameplay(); });
        return;
    }
    _view->SetGameSizeContainerInteractable(true);
    // Only the bonus button needs this here; for a plain game the idle look is restored after the
    // slide to the size panel.
    if (_selectedGameTypeButton != nullptr && body.roomType == match::RoomType::Bonus) {
        _selectedGameTypeButton->ShowIdleView();
    }
    if (body.message == NOT_ENOUGH_GOLD) {
        _notEnough.OpenNotEnoughGold();
    } else if (body.message == NOT_ENOUGH_SILVER) {
        _notEnough.OpenNotEnoughSilver();
    } else {
        log::Lumbermill::LogError("The room " + body.roomType + " was refused with message " +
                                  std::to_string(body.message));
    }
}

void LobbyController::LoadGameplay() {
    _soundManager.StopMusicSource();
    // The stream would hand its last answer to the next subscriber, so it is cleared before
    // leaving the lobby.
    _networkService.ClearEventStream(net::WebsocketHandlingEvents::AllowPlay);
    _sceneLoader.LoadSceneAsync(shell::SceneNames::GAMEPLAY, platform::SceneLoadMode::Single);
}

} // namespace cardroom::lobby
