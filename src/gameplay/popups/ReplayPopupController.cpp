/*
 * Runs the replay offer and the choice to stay or leave after a player's game. The first of yes,
 * no or the last timer tick settles the offer: _answered is set, the timer stops and later answers
 * are dropped. Yes sends a message and keeps the room, while leaving gives up the room channel and
 * the room; both end by closing the pop-up.
 */
#include "gameplay/popups/ReplayPopupController.h"

#include "engine/runtime/TimerScheduler.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "net/bodies/ReplayBody.h"
#include "session/IProfileModel.h"
#include "ui/Listen.h"

namespace cardroom::gameplay {

ReplayPopupController::ReplayPopupController(ui::IWindowManager& windows, match::RoomService& rooms,
                                             net::NetworkService& network, session::IProfileModel& profile,
                                             engine::TimerScheduler& timers)
    : _windows(windows), _rooms(rooms), _network(network), _profile(profile), _timers(timers) {
}

void ReplayPopupController::OnInitialize() {
    // Cleared on each initialization, so an earlier answer does not block this offer.
    _answered = false;
    _viewSubscriptions += ui::Listen(_view->OnYes, [this] { OnYes(); });
    _viewSubscriptions += ui::Listen(_view->OnNo, [this] { OnLeave(); });
    _view->SetTimerSpriteByIndex(0);
}

void ReplayPopupController::OnRelease() {
    _viewSubscriptions.Dispose();
    StopTimer();
}

void ReplayPopupController::ShowView(ui::ViewCallback callback) {
    ui::BaseViewController<ReplayPopup>::ShowView([this, callback = std::move(callback)] {
        // The timer starts only when the opening has finished, and the player may have answered by
        // then; without this check it would start for an offer already settled.
        if (!_answered) {
            _timer = _timers.Every(engine::Seconds(1.0), [this](int tick) { OnTick(tick); }, TimerTicks);
        }
        if (callback) {
            callback();
        }
    });
}

void ReplayPopupController::OnTick(int tick) {
    _view->SetTimerSpriteByIndex(tick);
    // TimerTicks is 10, so tick 9 counts as a no.
    if (tick == TimerTicks - 1) {
        OnLeave();
    }
}

void ReplayPopupController::StopTimer() {
    _timer.Dispose();
    if (_view != nullptr) {
        _view->SetTimerSpriteByIndex(0);
    }
}

void ReplayPopupController::OnYes() {
    if (_answered) {
        return;
    }
    _answered = true;
    StopTimer();
    _network.SendMessageUserChannel(net::ReplayBody(_rooms.CurrentRoomId(), _profile.UserId()));
    _windows.Close(ui::ViewType::Popup);
}

void ReplayPopupController::OnLeave() {
    if (_answered) {
        return;
    }
    _answered = true;
    StopTimer();
    _network.UnsubscribeRoomChannel();
    _rooms.LeaveRoom();
    _windows.Close(ui::ViewType::Popup);
}

StayOrLeavePopupController::StayOrLeavePopupController(ui::IWindowManager& windows, match::RoomService& rooms,
                                                       net::NetworkService& network)
    : _windows(windows), _rooms(rooms), _network(network) {
}

void StayOrLeavePopupController::OnInitialize() {
    // Staying sends nothing and only closes the pop-up.
    _viewSubscriptions += ui::Listen(_view->OnStay, [this] { _windows.Close(ui::ViewType::Popup); });
    _viewSubscriptions += ui::Listen(_view->OnLeave, [this] {
        _network.UnsubscribeRoomChannel();
        _rooms.LeaveRoom();
        _windows.Close(ui::ViewType::Popup);
    });
}

} // namespace cardroom::gameplay
