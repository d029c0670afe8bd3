/*
 * Runs a match on the gameplay screen: clicks and keys become card messages to the room, while
 * model values and network events become changes of buttons, seats, pop-ups and scene.
 * OnInitialize does the wiring, and the hand, deck and discard controllers follow once the card
 * pool is ready. Plays leave through SendCardPlayMessage, and the server's answers return through
 * the observed model. The handlers share three pieces of state: the hand card waiting for a
 * target, whether the result pop-up is shown, and whether the scene is being left.
 */
#include "gameplay/GameplayViewController.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/process/ApplicationEvents.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/TimerScheduler.h"
#include "engine/scenegraph/World.h"
#include "engine/scenemanager/Scene.h"
#include "gameplay/GameplayHud.h"
#include "gameplay/SceneStartWelcome.h"
#include "gameplay/cards/CardView.h"
#include "gameplay/cards/ICardPool.h"
#include "gameplay/cards/ICardView.h"
#include "gameplay/chat/IGameplayMessagingModel.h"
#include "gameplay/chat/MessagePanelController.h"
#include "gameplay/deck/BitaController.h"
#include "gameplay/deck/DeckViewController.h"
#include "gameplay/hand/HandController.h"
#include "gameplay/popups/GameplayLoadingPopupController.h"
#include "gameplay/popups/PopupWindows.h"
#include "gameplay/popups/ReplayPopupController.h"
#include "gameplay/popups/ResultPopupController.h"
#include "gameplay/seats/IPlayerView.h"
#include "gameplay/seats/MainPlayerViewController.h"
#include "gameplay/seats/SecondaryPlayerViewController.h"
#include "gameplay/table/TableController.h"
#include "lobby/LocalizationController.h"
#include "lobby/hud/OptionsView.h"
#include "lobby/profile/ProfilePopupController.h"
#include "lobby/settings/SettingsController.h"
#include "log/Lumbermill.h"
#include "match/IGameplayModel.h"
#include "match/InGameModel.h"
#include "match/RoomService.h"
#include "match/records/GameResultType.h"
#include "net/NetworkService.h"
#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/GameEndBody.h"
#include "net/bodies/ReconnectGameStateBody.h"
#include "net/bodies/StartGameBody.h"
#include "net/bodies/WelcomeUserCallbackBody.h"
#include "session/IProfileModel.h"
#include "session/ISettingsModel.h"
#include "session/PictureDownload.h"
#include "session/SessionService.h"
#include "shell/AssetManager.h"
#include "shell/CommonAnimationParameters.h"
#include "shell/ISceneLoader.h"
#include "shell/LoadingProgressView.h"
#include "shell/SceneType.h"
#include "ui/ISoundManager.h"
#include "ui/Listen.h"

#include "engine/log/Log.h"

#include <algorithm>

namespace cardroom::gameplay {

using log::Lumbermill;
using match::PlayedCardType;
using Events = net::WebsocketHandlingEvents;

namespace {

// Passes on the values that are set and drops null ones, so the handlers can take a reference and
// need no check of their own.
template <class T, class F>
engine::Subscription ObserveValue(const engine::ReactiveProperty<std::shared_ptr<const T>>& property,
                                  F handler) {
    return property.ObserveOnMainThread().Subscribe([handler](const std::shared_ptr<const T>& value) {
        if (value) {
            handler(*value);
        }
    });
}

// A failed lookup that throws a std::exception gives the fallback, so a missing text cannot
// interrupt the caller.
std::string LocalizedOr(const char* key, const char* fallback) {
    try {
        return lobby::LocalizationController::GetLocalizedTextByKey(key);
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

GameplayViewController::GameplayViewController(match::IGameplayModel& model, session::IProfileModel& profile,
                                               IGameplayMessagingModel& messaging, engine::Context& container,
                                               net::NetworkService& network, match::RoomService& rooms,
                                               ui::IWindowManager& windows, shell::ISceneLoader& sceneLoader,
                                               ICardPool& cardPool, ui::ISoundManager& sound,
                                               match::InGameModel& inGameModel, TableController& table,
                                               engine::TimerScheduler& timers,
                                               engine::ApplicationEvents& applicationEvents, GameplayHud& hud,
                                               shell::LoadingProgressView& loadingView)
    : _s{model,   profile,           messaging, container,  network,     rooms,
         windows, sceneLoader,       cardPool,  sound,      inGameModel, table,
         timers,  applicationEvents, hud,       loadingView} {
}

// OnDispose may already have run by now; a second run finds the controllers' pointers empty and
// the seat list cleared.
GameplayViewController::~GameplayViewController() {
    OnDispose();
}

void GameplayViewController::OnInitialize() {
    GameplayScreen& screen = *_view;
    _viewSubscriptions += ui::Listen(screen.OnPassButtonClick, [this] { OnPassClick(); });
    _viewSubscriptions += ui::Listen(screen.OnTakeButtonClick, [this] { OnTakeClick(); });
    lobby::OptionsView& options = screen.OptionsView();
    _viewSubscriptions += ui::Listen(options.OnExitButtonClick, [this] { OnExitClick(); });
    _viewSubscriptions += ui::Listen(options.OnMessagesButtonClick, [this] { OnMessagesClick(); });
    _viewSubscriptions += ui::Listen(options.OnSettingsButtonClick, [this] { OnSettingsClick(); });
    _viewSubscriptions += ui::Listen(options.OnSmileysButtonClick, [this] { OnSmileysClick(); });
    _viewSubscriptions += ui::Listen(options.OnInfoButtonClick, [this] { OnInfoClick(); });
    // This event belongs to the CardView class and not to one card, so clicks on hand and table
    // cards arrive together and OnCardClick sorts them by placement.
    _viewSubscriptions += ui::Listen(CardView::OnClick, [this](ICardView& card) { OnCardClick(card); });
    engine::World& world = _s.container.Resolve<engine::World>();
    _viewSubscriptions += ui::Listen(world.Input().OnKeyDown, [this](engine::Key key) { OnKey(key); });
    // The cards of the world are laid out for a screen shape (the canvas follows the window by itself).
    _screenSize = world.ScreenSize();
    // The size is compared once per update, and the layout is redone just for a real change.
    _viewSubscriptions += _s.container.Resolve<engine::FrameLoop>().OnUpdate([this, &world](float) {
        if (world.ScreenSize() != _screenSize) {
            _screenSize = world.ScreenSize();
            OnScreenResized();
        }
    });
    // Both buttons stay hidden until OnNextUser decides which one the turn allows.
    HidePassAndTake();

    // The seat controllers are created once and kept, in the order of screen.Players(), which
    // OnUsersInfo relies on when it hands out seats. Their click listeners below belong to the
    // view subscriptions and are attached separately.
    if (!_mainPlayer) {
        _mainPlayer = _s.container.Create<MainPlayerViewController>();
        _mainPlayer->Initialize(screen.MainPlayer());
        for (IPlayerView* seatView : screen.Players()) {
            // One controller per seat: made here rather than shared through the container.
            auto seat =
                std::shared_ptr<IPlayerViewController>(std::make_shared<SecondaryPlayerViewController>(
                    _s.model, _s.timers, _s.container.Resolve<session::IPictureDownload>(),
                    _s.container.Resolve<session::ISettingsModel>(),
                    _s.container.Resolve<SecondaryPlayerViewController::ICardFlights>()));
            seat->Initialize(*seatView);
            _players.push_back(seat);
        }
    }
    _viewSubscriptions += _mainPlayer->OnClick([this](IPlayerViewController& seat) { OnPlayerClick(seat); });
    for (const auto& seat : _players) {
        _viewSubscriptions +=
            seat->OnClick([this](IPlayerViewController& clicked) { OnPlayerClick(clicked); });
    }

    // The handlers from here on use _mainPlayer and _players, so these subscriptions come after
    // the seats have been created.
    _subscriptions += ObserveValue(_s.model.PlayedCardByServer(),
                                   [this](const match::PlayedCardData& data) { OnPlayedCardByServer(data); });
    _subscriptions +=
        _s.model.UsersInfo().ObserveOnMainThread().Subscribe([this](const match::UsersInfoPtr& users) {
            // An empty list is ignored too, so the seats keep their players until a list with
            // content arrives.
            if (users && !users->empty()) {
                OnUsersInfo();
            }
        });
    _subscriptions +=
        _s.model.ConnectedUsers().ObserveOnMainThread().Subscribe([this](const match::UserIdsPtr& users) {
            if (users) {
                OnConnectedUsers();
            }
        });
    _subscriptions +=
        ObserveValue(_s.model.NextUserData(), [this](const match::NextUserData& data) { OnNextUser(data); });
    // A new list of playable cards (the answer for a new turn) makes a pick made from the previous one stale.
    _subscriptions +=
        _s.model.ValidCards().ObserveOnMainThread().Subscribe([this](const match::ValidCardsPtr& valid) {
            if (valid && _selectedCard != nullptr) {
                ClearSelection();
            }
        });
    _subscriptions +=
        ObserveValue(_s.model.RoundEndData(), [this](const match::RoundEndData& data) { OnRoundEnd(data); });
    _subscriptions +=
        ObserveValue(_s.model.GameEndData(), [this](const net::GameEndBody& body) { OnGameEnd(body); });
    _subscriptions += _s.network.ObserveEvent<net::BaseWebsocketReceiveBody>(Events::ForceLeaveUser)
                          .Subscribe([this](const auto&) { OnForceLeaveUser(); });
    _subscriptions += _s.network.ObserveEvent<net::AllowPlayBody>(Events::AllowPlay)
                          .Subscribe([this](const std::shared_ptr<const net::AllowPlayBody>& body) {
                              OnAllowPlay(body->allowPlay);
                          });
    _subscriptions +=
        _s.network.ObserveEvent<net::StartGameBody>(Events::OpenFirstCard).Subscribe([this](const auto&) {
            OnFirstDeal();
        });
    _subscriptions += _s.network.ObserveEvent<net::ReconnectGameStateBody>(Events::ReconnectGameState)
                          .Subscribe([this](const auto&) { OnReconnectState(); });
    // Only welcomes that came after the scene started: the stream's older answer led here.
    const SceneStartWelcome& startWelcome = _s.container.Resolve<SceneStartWelcome>();
    _subscriptions += _s.network.EventStreams()
                          .at(Events::WelcomeUserCallback)
                          .AsObservable()
                          .ObserveOnMainThread()
                          .Subscribe([this, &startWelcome](const net::BaseNetworkService::EventBody& body) {
                              // The cast gives null for a body of another type. A welcome counts
                              // here when it carries no data, meaning no table to return to, and
                              // is not the one recorded at the scene's start.
                              auto welcome =
                                  std::dynamic_pointer_cast<const net::WelcomeUserCallbackBody>(body);
                              if (welcome && !welcome->data && !startWelcome.IsTheStartOne(body)) {
                                  OnWelcomeWithoutRoom();
                              }
                          });
    _subscriptions += _s.cardPool.Initialized().ObserveOnMainThread().Subscribe([this](bool initialized) {
        if (initialized) {
            OnCardPoolInitialized();
        }
    });
    _subscriptions += _s.applicationEvents.OnPause().Subscribe([this](bool paused) { OnPause(paused); });
}

// The screen is opened first, so the loading pop-up comes on top of it.
void GameplayViewController::ShowMatch(ui::IWindowManager& windows) {
    windows.Open<GameplayViewController>();
    windows.Open<GameplayLoadingPopupController>();
}

// The pulse and the music start in the base class's callback, once the view has been shown, and
// the caller's own callback runs after them.
void GameplayViewController::ShowView(ui::ViewCallback callback) {
    ui::BaseViewController<GameplayScreen>::ShowView([this, callback = std::move(callback)] {
        _view->Pulsate();
        _s.sound.PlayGameplayMusic();
        if (callback) {
            callback();
        }
    });
}

// Drops what listens to the screen, the seats, the input and the frame loop. The model and network
// subscriptions live on until OnDispose.
void GameplayViewController::OnRelease() {
    _viewSubscriptions.Dispose();
}

// Timers and subscriptions go first, so none of them can call into a controller that is already
// gone. The hand controller goes before the deck controller because it was created with a
// reference to it.
void GameplayViewController::OnDispose() {
    _pending.Dispose();
    _subscriptions.Dispose();
    _viewSubscriptions.Dispose();
    // Controllers are held by types that need not be disposable themselves, so each one is asked
    // at run time; resetting the pointer then makes a repeated call skip it.
    auto dispose = [](auto& controller) {
        if (auto* disposable = dynamic_cast<engine::IDisposable*>(controller.get())) {
            disposable->Dispose();
        }
        controller.reset();
    };
    dispose(_handController);
    dispose(_bitaController);
    dispose(_deckViewController);
    for (auto& seat : _players) {
        dispose(seat);
    }
    _players.clear();
    dispose(_mainPlayer);
}

// The hand controller is made last, so when it exists the deck and discard controllers do too, and
// a repeated signal changes nothing. Until the pool is ready it is null, which is why many
// handlers test it before use.
void GameplayViewController::OnCardPoolInitialized() {
    if (_handController) {
        return;
    }
    _deckViewController = _s.container.Create<DeckViewController>();
    _deckViewController->Initialize(_view->GetDeckView());
    _bitaController = _s.container.Create<BitaController>();
    _bitaController->Initialize(_view->BitaView());
    _handController = HandController::Create(_s.container, *_deckViewController);
    _handController->Initialize();
}

void GameplayViewController::OnScreenResized() {
    _s.table.OnScreenResized();
    if (_handController) {
        _handController->OnScreenResized();
    }
}

// Gives the opponents their seats in list order, leaving out this player. For the list A, me, B, A
// gets _players[0], B gets _players[1] and this player keeps the main seat.
void GameplayViewController::OnUsersInfo() {
    const match::UsersInfoPtr users = _s.model.UsersInfo().Value();
    const std::string& me = _s.profile.UserId();
    // The transforms are rebuilt from nothing, so a player who is no longer in the list leaves no
    // entry behind.
    _s.model.ClearPlayerTransforms();
    _s.model.AddPlayerTransform(me, _mainPlayer->Transform());
    std::size_t next = 0;
    for (const match::UserInfo& info : *users) {
        if (info.userId == me) {
            _mainPlayer->UpdateInfo(info);
            continue;
        }
        // With three opponents' seats, a fourth opponent in the list throws here; the three before
        // it have been seated by then.
        if (next >= _players.size()) {
            throw std::out_of_range("The gameplay screen has " + std::to_string(_players.size()) +
                                    " opponents' seats; the table has more players.");
        }
        IPlayerViewController& seat = *_players[next++];
        seat.UpdateInfo(info);
        seat.SetState(PlayerViewState::Idle);
        _s.model.AddPlayerTransform(info.userId, seat.Transform());
    }
}

// Opponents found in the list are set to Loading; the others keep their state, and the main seat
// is not looked at.
void GameplayViewController::OnConnectedUsers() {
    const match::UserIdsPtr connected = _s.model.ConnectedUsers().Value();
    for (const auto& seat : _players) {
        if (std::find(connected->begin(), connected->end(), seat->Id()) != connected->end()) {
            seat->SetState(PlayerViewState::Loading);
        }
    }
}

// True when it is this player's turn and someone else defends. Before the first turn data has
// arrived the answer is false.
bool GameplayViewController::IsPlayersAttack() const {
    const match::NextUserDataPtr next = _s.model.NextUserData().Value();
    const std::string& me = _s.profile.UserId();
    return next && next->nextUser == me && next->defender != me;
}

// Shows at most one of the two buttons. Pass needs this player's turn as an attacker and a card on
// the table; take needs this player's turn as the defender. When another player is next, both are
// hidden.
void GameplayViewController::OnNextUser(const match::NextUserData& data) {
    // Every turn comes with a new table (an attacker may have added a card while the player chose a target,
    // and taken the swap slot's place): a picked card's targets are stale, so the pick is undone and the
    // player chooses again from the playable cards of this turn.
    if (_selectedCard != nullptr) {
        ClearSelection();
    }
    const std::string& me = _s.profile.UserId();
    const bool isNext = data.nextUser == me;
    const bool isDefender = data.defender == me;
    // The server refuses a pass before the first card of a round: the button waits for the table.
    const match::TurnDataPtr table = _s.model.TurnData().Value();
    const bool tableHoldsACard = table && !table->empty();
    _view->SetPassButtonActive(isNext && !isDefender && tableHoldsACard);
    _view->SetTakeButtonActive(isNext && isDefender);
}

void GameplayViewController::HidePassAndTake() {
    _view->SetPassButtonActive(false);
    _view->SetTakeButtonActive(false);
}

// Cards that are neither on the table nor in the hand are ignored.
void GameplayViewController::OnCardClick(ICardView& card) {
    if (card.Placement() == CardPlacement::OnTable) {
        OnTableCardClick(card);
    } else if (card.Placement() == CardPlacement::InHand) {
        OnHandCardClick(card);
    }
}

// The second click of a two-step play: the picked hand card goes to the clicked place. A
// placeholder means a swap, sent with an empty target; another card is defended against and sent
// by name. Without a pick the click does nothing.
void GameplayViewController::OnTableCardClick(ICardView& card) {
    if (_selectedCard == nullptr) {
        return;
    }
    // The name is copied before the send, so it does not depend on the selection while the model's
    // observers react.
    const std::string picked = _selectedCard->Name();
    if (card.CardType() == CardType::Placeholder) {
        SendCardPlayMessage(picked, std::string(), PlayedCardType::Swapped);
    } else {
        SendCardPlayMessage(picked, card.Name(), PlayedCardType::Defence);
    }
    _selectedCard = nullptr;
    _s.table.UnHighlightTargetCards();
    if (_handController) {
        _handController->ResetCards();
    }
}

// On this player's attack the card is sent at once, without asking the list of playable cards.
// Otherwise its entry in that list decides between sending it directly and waiting for a target,
// and a card without an entry does nothing.
void GameplayViewController::OnHandCardClick(ICardView& card) {
    if (IsPlayersAttack()) {
        SendCardPlayMessage(card.Name(), std::string(), PlayedCardType::Attack);
        if (_handController) {
            _handController->ResetCards();
        }
        return;
    }
    const match::ValidCardsPtr valid = _s.model.ValidCards().Value();
    if (!valid) {
        return;
    }
    const auto entry = std::find_if(valid->begin(), valid->end(), [&card](const match::ValidCardData& data) {
        return data.card == card.Name();
    });
    if (entry == valid->end()) {
        return;
    }
    // A missing target list counts as 0.
    const std::size_t targets = entry->targets ? entry->targets->size() : 0;
    // The player has to choose when there are two targets, or one target and a possible swap. Both
    // cases mean at least one target, so the list dereferenced for the highlight below does exist.
    if (targets > 1 || (entry->canSwap && targets >= 1)) {
        _s.table.UnHighlightTargetCards();
        // Clicking the picked card again takes the pick back.
        if (_selectedCard == &card) {
            _handController->UnHighlightCard(card);
            _selectedCard = nullptr;
            return;
        }
        // Picking another card moves the highlight over, so one hand card at a time is marked as
        // picked.
        if (_selectedCard != nullptr) {
            _handController->UnHighlightCard(*_selectedCard);
        }
        // A plain pointer to a card owned elsewhere; it has to be cleared when the pick is played
        // or becomes stale.
        _selectedCard = &card;
        _handController->HighlightCard(card);
        _s.table.HighlightTargetCards(*entry->targets, entry->canSwap);
        return;
    }
    // An earlier pick is dropped before this card is handled, or the next click on a table card
    // would still play it.
    ClearSelection();
    // No target with a swap allowed sends a swap, and exactly one target sends a defence against
    // it. With no target and no swap nothing is sent and the hand is just reset.
    if (entry->canSwap && targets == 0) {
        SendCardPlayMessage(card.Name(), std::string(), PlayedCardType::Swapped);
    } else if (targets == 1) {
        SendCardPlayMessage(card.Name(), entry->targets->front(), PlayedCardType::Defence);
    }
    if (_handController) {
        _handController->ResetCards();
    }
}

// Can be called without a pick as well: the table's target highlights are then still removed.
void GameplayViewController::ClearSelection() {
    if (_selectedCard != nullptr && _handController) {
        _handController->UnHighlightCard(*_selectedCard);
    }
    _s.table.UnHighlightTargetCards();
    _selectedCard = nullptr;
}

// The one way out for a play of this player. Pass and take leave both the card and the target
// unset, while attack and swap carry a card and an empty target string.
void GameplayViewController::SendCardPlayMessage(std::optional<std::string> cardCode,
                                                 std::optional<std::string> target, PlayedCardType type) {
    const std::string& me = _s.profile.UserId();
    auto body = std::make_shared<const net::PlayBody>(std::move(cardCode), std::move(target), me,
                                                      _s.rooms.CurrentRoomId(), type);
    // The player is set before the card, so an observer of PlayedCardByClient already finds who
    // played it. Both happen before the network send, so the local display does not wait for the
    // server.
    _s.model.CurrentPlayingUser().SetValue(me);
    _s.model.PlayedCardByClient().SetValue(body);
    _mainPlayer->SetState(PlayerViewState::Idle);
    // Hiding both buttons keeps a second pass or take from being clicked until a new turn shows
    // one again.
    HidePassAndTake();
    _s.network.SendMessageRoomChannel(*body);
}

void GameplayViewController::OnPassClick() {
    _s.sound.PlayButtonTapSound();
    SendCardPlayMessage(std::nullopt, std::nullopt, PlayedCardType::Pass);
    _view->SetPassButtonActive(false);
    if (_handController) {
        _handController->ResetCards();
    }
}

void GameplayViewController::OnTakeClick() {
    _s.sound.PlayButtonTapSound();
    SendCardPlayMessage(std::nullopt, std::nullopt, PlayedCardType::Take);
    _view->SetTakeButtonActive(false);
    if (_handController) {
        _handController->ResetCards();
    }
    // A card picked for defence has lost its purpose once the table is taken, so the pick and its
    // highlights go as well.
    if (_selectedCard != nullptr) {
        ClearSelection();
    }
}

// Handles the server's word on this player's own play; other players' plays are skipped. Defence,
// take and pass remove the swap places from the table, while attack and swap leave them.
void GameplayViewController::OnPlayedCardByServer(const match::PlayedCardData& data) {
    if (data.userId != _s.profile.UserId()) {
        return;
    }
    if (data.type == PlayedCardType::Defence || data.type == PlayedCardType::Take ||
        data.type == PlayedCardType::Pass) {
        _s.table.RemoveSwapCards();
    }
    if (_handController) {
        _handController->ResetCards();
    }
}

// The player's own seat works as the switch of the options panel. A panel in a state other than
// Hidden is told to hide.
void GameplayViewController::OnPlayerClick(IPlayerViewController& seat) {
    if (seat.Id() != _s.profile.UserId()) {
        return;
    }
    lobby::OptionsView& options = _view->OptionsView();
    if (options.State() == lobby::OptionsViewState::Hidden) {
        options.Show();
    } else {
        options.Hide();
    }
}

void GameplayViewController::OnMessagesClick() {
    _view->OptionsView().Hide();
    // The tab is chosen before the panel opens, so the panel can read it from the start.
    _s.messaging.SetActiveTab(MessagePanelTab::Texts);
    _s.windows.Open<MessagePanelController>();
}

void GameplayViewController::OnSmileysClick() {
    _view->OptionsView().Hide();
    _s.messaging.SetActiveTab(MessagePanelTab::Smileys);
    _s.windows.Open<MessagePanelController>();
}

void GameplayViewController::OnSettingsClick() {
    _view->OptionsView().Hide();
    _s.windows.Open<lobby::SettingsController>();
}

void GameplayViewController::OnInfoClick() {
    _view->OptionsView().Hide();
    _s.windows.Open<lobby::ProfilePopupController>();
}

// Gives up the room with no win or loss recorded. The scene is not changed here; that happens in
// LeaveToLobby, which OnForceLeaveUser and OnWelcomeWithoutRoom call.
void GameplayViewController::OnExitClick() {
    _view->OptionsView().Hide();
    _s.inGameModel.SetGameResult(std::string(match::GameResultType::NO));
    _s.network.UnsubscribeRoomChannel();
    _s.rooms.LeaveRoom();
    _s.sound.StopEffectsSource();
}

// The first deal ends the waiting: the pulse stops and the pop-up on show, normally the loading
// one, is closed.
void GameplayViewController::OnFirstDeal() {
    _view->StopPulsating();
    CloseCurrentPopup(_s.windows);
}

void GameplayViewController::OpenLoadingPopup() {
    _s.windows.Open<GameplayLoadingPopupController>();
}

void GameplayViewController::OnAllowPlay(bool allowPlay) {
    if (!allowPlay) {
        return;
    }
    // Both marks of the finished match are cleared for the next one. Otherwise its end would not
    // wait for its own result pop-up, and OnPause and OnWelcomeWithoutRoom would still treat the
    // match as over.
    _resultPopupIsShown = false;
    _s.model.SetIsGameEnded(false);
    OpenLoadingPopup();
    _view->Pulsate();
}

void GameplayViewController::OnGameEnd(const net::GameEndBody& body) {
    HidePassAndTake();
    // The result is stored before the pop-up opens. Position 1 is a win; 2 or a later place is a
    // loss.
    _s.inGameModel.SetGameResult(
        std::string(body.position == 1 ? match::GameResultType::WIN : match::GameResultType::LOSE));
    _s.hud.Open();
    // The flag is set from the window's callback and not right after the call, because OnRoundEnd
    // uses it to hold back the replay pop-up.
    _s.windows.Open<ResultPopupController>([this] { _resultPopupIsShown = true; });
}

// Acts on the round that ends the game. The room is left and the cards and seats are cleared
// first, then the replay pop-up follows the result pop-up, whichever of the two end messages came
// first.
void GameplayViewController::OnRoundEnd(const match::RoundEndData& data) {
    if (!data.gameEnded) {
        return;
    }
    _s.network.UnsubscribeRoomChannel();
    _s.cardPool.ResetAllCards();
    ResetSecondaryPlayers();
    _s.model.SetIsGameEnded(true);
    if (_resultPopupIsShown) {
        OpenReplayPopup();
        return;
    }
    // When the result pop-up is not up yet, the replay pop-up waits for it and then for one more
    // frame. Both waits are kept in _pending, so leaving for the lobby cancels them.
    _pending +=
        _s.timers.WaitUntil([this] { return _resultPopupIsShown; },
                            [this] { _pending += _s.timers.AfterFrames(1, [this] { OpenReplayPopup(); }); });
}

void GameplayViewController::OpenReplayPopup() {
    _s.windows.Open<ReplayPopupController>();
}

void GameplayViewController::ResetSecondaryPlayers() {
    for (const auto& seat : _players) {
        seat->Clear();
        seat->SetState(PlayerViewState::Idle);
    }
}

void GameplayViewController::OnForceLeaveUser() {
    LeaveToLobby();
}

// Leaves the match once: a second call while the lobby is loading returns at the guard, so the
// scene is not loaded twice.
void GameplayViewController::LeaveToLobby() {
    if (_leaving) {
        return;
    }
    _leaving = true;
    // Cancels a waiting replay pop-up or reconnect, which would otherwise still run during the
    // scene change.
    _pending.Dispose();
    if (IsViewOpen(_s.windows, ui::ViewType::Screen)) {
        _s.windows.Close(ui::ViewType::Screen);
    }
    _s.sound.StopMusicSource();
    _s.network.ClearEventStream();
    _s.sceneLoader.LoadSceneAsync(shell::SceneNames::LOBBY, platform::SceneLoadMode::Single);
}

void GameplayViewController::OnWelcomeWithoutRoom() {
    // The server no longer holds this table (it restarted): nothing will ever deal or resume it.
    if (_s.model.IsGameEnded() || _leaving) {
        return;
    }
    Lumbermill::LogError("Gameplay: the server holds no table for this player any more; back to the lobby");
    _s.inGameModel.SetGameResult(std::string(match::GameResultType::NO));
    LeaveToLobby();
    _s.loadingView.SetMessage(
        LocalizedOr("gameplay.table_closed", "The table was closed. Back to the lobby…"));
}

// Going to the background drops the local picture of the match and the room's channel. Coming back
// asks the server for the match again, unless it has ended or its result is on show, where there
// is nothing to resume.
void GameplayViewController::OnPause(bool paused) {
    if (paused) {
        _s.cardPool.ResetAllCards();
        ResetSecondaryPlayers();
        _s.network.UnsubscribeRoomChannel();
        _s.network.ClearEventStream();
        return;
    }
    if (_resultPopupIsShown || _s.model.IsGameEnded()) {
        return;
    }
    // Reconnecting is delayed by some frames and held in _pending, so leaving in the meantime
    // cancels it. The loading pop-up opened here is closed again by OnReconnectState.
    _pending += _s.timers.AfterFrames(ReconnectDelayFrames, [this] {
        _s.rooms.Reconnect();
        OpenLoadingPopup();
    });
}

void GameplayViewController::OnReconnectState() {
    _view->StopPulsating();
    // The pop-up stays for the same number of frames as the delay in OnPause, while the pulse
    // stops at once.
    _pending += _s.timers.AfterFrames(ReconnectDelayFrames, [this] { CloseCurrentPopup(_s.windows); });
}

void GameplayViewController::OnKey(engine::Key key) {
    if (key == engine::Key::Escape) {
        OnEscapeKey();
    } else if (key == TAKE_KEY) {
        OnTakeKey();
    } else if (key == PASS_KEY) {
        OnPassKey();
    }
}

// Guards the take and pass keys: a pop-up or a panel in front of the screen, or a scene change
// under way, blocks them.
bool GameplayViewController::IsScreenOnTop() const {
    return !_leaving && !IsViewOpen(_s.windows, ui::ViewType::Popup) && !IsViewOpen(_s.windows, ui::ViewType::Panel);
}

// Each press undoes one layer, in the order panel, options, pop-up, and with nothing open it
// offers the leave choice. With the options visible, the first press hides them, the second opens
// the leave choice and the third closes it.
void GameplayViewController::OnEscapeKey() {
    if (_leaving) {
        return;
    }
    if (IsViewOpen(_s.windows, ui::ViewType::Panel)) {
        _s.windows.Close(ui::ViewType::Panel);
        return;
    }
    if (_view->OptionsView().State() == lobby::OptionsViewState::Visible) {
        _view->OptionsView().Hide();
        return;
    }
    if (ui::IViewController* popup = OpenControllerOf(_s.windows, ui::ViewType::Popup)) {
        // The loading, result and replay pop-ups lead the match on (each has its own way out); the leave
        // choice, the settings and the profile are dismissed.
        const bool leadsTheMatch = dynamic_cast<GameplayLoadingPopupController*>(popup) != nullptr ||
                                   dynamic_cast<ResultPopupController*>(popup) != nullptr ||
                                   dynamic_cast<ReplayPopupController*>(popup) != nullptr;
        if (!leadsTheMatch) {
            _s.windows.Close(ui::ViewType::Popup);
        }
        // Returns for the pop-ups that lead the match on as well, so the key does nothing there
        // and the leave choice does not open over them.
        return;
    }
    _s.windows.Open<StayOrLeavePopupController>();
}

// Stands in for a click, so it asks for an active button first: OnTakeClick does not check the
// turn itself, and the button's state carries the rule set by OnNextUser.
void GameplayViewController::OnTakeKey() {
    if (IsScreenOnTop() && _view->IsTakeButtonActive()) {
        OnTakeClick();
    }
}

// Follows the same rule with the pass button, so the key does nothing while the table is still
// empty.
void GameplayViewController::OnPassKey() {
    if (IsScreenOnTop() && _view->IsPassButtonActive()) {
        OnPassClick();
    }
}

} // namespace cardroom::gameplay
