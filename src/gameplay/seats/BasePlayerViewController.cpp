/*
 * Turns the model's events into what one seat shows. Each event is matched by user id: a change of
 * turn picks the seat's state, which sets its scale and timers, while a played card can only raise
 * a message. Initialize must come before anything that touches the view, and UpdateInfo supplies
 * the id that the matching relies on. Dispose cuts the links to the view, the model and the
 * timers, since their callbacks hold a pointer to this controller or a reference to its view.
 */
#include "gameplay/seats/BasePlayerViewController.h"

#include "engine/runtime/TimerScheduler.h"
#include "engine/scenegraph/Node.h"
#include "gameplay/chat/IMessage.h"
#include "gameplay/seats/DefaultChatMessages.h"
#include "gameplay/seats/IPlayerView.h"
#include "gameplay/seats/PlayerMessageBubble.h"
#include "gameplay/seats/PlayerTurnTimer.h"
#include "lobby/LocalizationController.h"

#include <limits>
#include <stdexcept>

namespace cardroom::gameplay {

namespace {

// The states in which the seat is enlarged and a turn timer runs.
bool IsActing(PlayerViewState state) {
    return state == PlayerViewState::Defending || state == PlayerViewState::Attacking;
}

// A seat's own message in the player's language (the English text where the table has no entry).
std::shared_ptr<const IBubbleMessage> DefaultMessage(const std::string& text) {
    // The array pairs each English text with its localization key, and the match is by content.
    // Any other text is shown unchanged.
    static const std::pair<const char*, const char*> keys[] = {{DefaultChatMessages::MyTurn, "chat.my_turn"},
                                                               {DefaultChatMessages::Swap, "chat.swap"},
                                                               {DefaultChatMessages::Take, "chat.take"}};
    std::string shown = text;
    for (const auto& [message, key] : keys) {
        if (text == message && lobby::LocalizationController::HasTable()) {
            try {
                shown = lobby::LocalizationController::GetLocalizedTextByKey(key);
            } catch (const std::exception&) {
                // A failed lookup must not cost the player the message, so the English text is
                // used.
                shown = text;
            }
        }
    }
    return std::make_shared<StringMessage>(shown);
}

} // namespace

BasePlayerViewController::BasePlayerViewController(match::IGameplayModel& model, engine::TimerScheduler& timers)
    : _model(model), _timers(timers) {
}

BasePlayerViewController::~BasePlayerViewController() {
    // The destructor does not call OnDispose; that hook runs only through Dispose.
    _subscriptions.Dispose();
    _messageHide.Dispose();
}

engine::Node& BasePlayerViewController::Transform() {
    if (_view == nullptr) {
        throw std::logic_error("The seat has no view yet: call Initialize(view) first.");
    }
    return _view->Transform();
}

engine::Subscription BasePlayerViewController::OnClick(PlayerClickHandler handler) {
    return _onClick.Subscribe([handler = std::move(handler)](IPlayerViewController* seat) { handler(*seat); });
}

void BasePlayerViewController::Initialize(IPlayerView& view) {
    _view = &view;
    const auto id = view.OnClick().AddListener([this] { ViewOnClick(); });
    // The removal is wrapped in a subscription that refers to the view, so it has to be disposed
    // while the view is still alive.
    _viewClick = engine::Subscription([&view, id] { view.OnClick().RemoveListener(id); });
    // Delivery is moved to the main thread because the handlers change the view directly. Null
    // data is skipped.
    _subscriptions += _model.NextUserData().ObserveOnMainThread().Subscribe([this](const match::NextUserDataPtr& data) {
        if (data) {
            OnNextUserChanged(*data);
        }
    });
    _subscriptions +=
        _model.PlayedCardByServer().ObserveOnMainThread().Subscribe([this](const match::PlayedCardDataPtr& data) {
            if (data) {
                OnCardPlayed(*data);
            }
        });
}

void BasePlayerViewController::ViewOnClick() {
    _onClick.OnNext(this);
}

void BasePlayerViewController::UpdateInfo(const match::UserInfo& info) {
    _id = info.userId;
    _view->SetName(info.name);
    _view->SetLevel(std::to_string(info.level));
}

void BasePlayerViewController::Clear() {
    // The id becomes "-2147483648", so events for the previous player no longer match this seat.
    // The name and level texts stay; only the picture is hidden.
    _id = std::to_string(std::numeric_limits<std::int32_t>::min());
    _view->SetProfilePictureEnabled(false);
}

void BasePlayerViewController::SetState(PlayerViewState state) {
    _state = state;
    // Both timers are switched off first, so at most the one for the new state runs.
    _view->AttackTimer().Disable();
    _view->DefenceTimer().Disable();
    switch (state) {
    case PlayerViewState::Loading:
        // Shrinks only when coming from an acting state; going from Idle to Idle starts no scale
        // tween.
        if (IsActing(_previousState)) {
            _view->ScaleDown();
        }
        _view->ShowLoading();
        break;
    case PlayerViewState::Idle:
        if (IsActing(_previousState)) {
            _view->ScaleDown();
        }
        break;
    case PlayerViewState::Defending:
    case PlayerViewState::Attacking: {
        _view->ScaleUp();
        PlayerTurnTimer& timer =
            state == PlayerViewState::Defending ? _view->DefenceTimer() : _view->AttackTimer();
        timer.Enable();
        timer.SetFillAmount(0.0f);
        // Uses the last stored move time, so _timeout has to be set before an acting state is
        // entered.
        timer.StartTimer(_timeout);
        break;
    }
    default:
        throw std::out_of_range("state: " + std::to_string(static_cast<int>(state)));
    }
    // Updated last, because the cases above still need the state being left.
    _previousState = _state;
}

void BasePlayerViewController::OnNextUserChanged(const match::NextUserData& data) {
    // The timeout arrives in milliseconds: 15000 becomes 15 s. It is stored before SetState, which
    // starts the timer with it.
    _timeout = static_cast<float>(data.timeout) * 0.001f;
    const bool isNext = data.nextUser == _id;
    const bool isDefender = data.defender == _id;
    // The message marks the start of an attack only. An attacker who stays next, or a defender who
    // becomes the attacker, gets none, as the previous state was already an acting one.
    if (isNext && !isDefender &&
        (_previousState == PlayerViewState::Loading || _previousState == PlayerViewState::Idle)) {
        ShowMessage(DefaultMessage(DefaultChatMessages::MyTurn));
    }
    // A defender who is not next is Idle; being next decides whether the seat acts, and the
    // defender's id decides how.
    SetState(!isNext ? PlayerViewState::Idle : isDefender ? PlayerViewState::Defending : PlayerViewState::Attacking);
}

void BasePlayerViewController::OnCardPlayed(const match::PlayedCardData& data) {
    if (data.userId != _id) {
        return;
    }
    if (data.type == match::PlayedCardType::Take) {
        ShowMessage(DefaultMessage(DefaultChatMessages::Take));
    } else if (data.type == match::PlayedCardType::Swapped) {
        ShowMessage(DefaultMessage(DefaultChatMessages::Swap));
    }
}

void BasePlayerViewController::ShowMessage(std::shared_ptr<const IBubbleMessage> message) {
    // Returning here leaves an earlier hide timer running, so a message already on show still
    // disappears on time.
    if (!ShowsMessages() || !message) {
        return;
    }
    PlayerMessageBubble& bubble = _view->MessageBubble();
    bubble.SetMessage(*message);
    bubble.Show();
    // Each message is shown for MessageSeconds from its own start: the hiding of an earlier one is dropped,
    // else it would shrink the newer message away early.
    _messageHide.Dispose();
    // A message at 0 s followed by another at 0.4 s hides at 1.4 s, not at 1 s. The callback also
    // holds the message, which keeps it alive until then, since the bubble was given only a
    // reference.
    _messageHide = _timers.After(engine::Seconds(MessageSeconds), [&bubble, message] { bubble.Hide(); });
}

void BasePlayerViewController::Dispose() {
    _viewClick.Dispose();
    _subscriptions.Dispose();
    _messageHide.Dispose();
    // Runs after the base's own links are cut, so a subclass cleans up with those sources already
    // detached.
    OnDispose();
}

} // namespace cardroom::gameplay
