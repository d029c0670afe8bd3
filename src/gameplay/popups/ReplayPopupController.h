#pragma once

#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "gameplay/popups/ReplayPopup.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

namespace cardroom::engine {
class TimerScheduler;
}
namespace cardroom::match {
class RoomService;
}
namespace cardroom::net {
class NetworkService;
}
namespace cardroom::session {
class IProfileModel;
}

namespace cardroom::gameplay {

// The replay offer: yes publishes "userChannel.replay" and lets the server deal again at the same table; no,
// or ten seconds without an answer, leaves the table.
class ReplayPopupController final : public ui::BaseViewController<ReplayPopup> {
public:
    static constexpr int TimerTicks = 10;

    CARDROOM_INJECT(ui::IWindowManager&, match::RoomService&, net::NetworkService&, session::IProfileModel&,
                    engine::TimerScheduler&);
    ReplayPopupController(ui::IWindowManager& windows, match::RoomService& rooms, net::NetworkService& network,
                          session::IProfileModel& profile, engine::TimerScheduler& timers);

    void ShowView(ui::ViewCallback callback) override;

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override { _timer.Dispose(); }

private:
    void OnTick(int tick);
    void OnYes();
    void OnLeave();
    void StopTimer();

    ui::IWindowManager& _windows;
    match::RoomService& _rooms;
    net::NetworkService& _network;
    session::IProfileModel& _profile;
    engine::TimerScheduler& _timers;
    engine::Subscription _timer;
    engine::DisposableGroup _viewSubscriptions;
    bool _answered = false;
};

// Stay keeps watching the match (the replay offer follows when it ends); leave leaves the table.
class StayOrLeavePopupController final : public ui::BaseViewController<StayorLeavePopup> {
public:
    CARDROOM_INJECT(ui::IWindowManager&, match::RoomService&, net::NetworkService&);
    StayOrLeavePopupController(ui::IWindowManager& windows, match::RoomService& rooms,
                               net::NetworkService& network);

protected:
    void OnInitialize() override;
    void OnRelease() override { _viewSubscriptions.Dispose(); }
    void OnDispose() override {}

private:
    ui::IWindowManager& _windows;
    match::RoomService& _rooms;
    net::NetworkService& _network;
    engine::DisposableGroup _viewSubscriptions;
};

} // namespace cardroom::gameplay
