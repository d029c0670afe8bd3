#pragma once

#include "engine/di/Context.h"
#include "gameplay/seats/BasePlayerViewController.h"

namespace cardroom::net {
class NetworkService;
}
namespace cardroom::match {
class RoomService;
}
namespace cardroom::session {
class IProfileModel;
}

namespace cardroom::gameplay {

class IGameplayMessagingModel;

// The player's own seat: the profile's name, level and picture, the chosen smileys and phrases in the bubble,
// and the playable-card request ("userChannel.validCards") whenever the move is the player's.
class MainPlayerViewController final : public BasePlayerViewController {
public:
    CARDROOM_INJECT(match::IGameplayModel&, engine::TimerScheduler&, session::IProfileModel&,
                    IGameplayMessagingModel&, net::NetworkService&, match::RoomService&);
    MainPlayerViewController(match::IGameplayModel& model, engine::TimerScheduler& timers,
                             session::IProfileModel& profile, IGameplayMessagingModel& messaging,
                             net::NetworkService& network, match::RoomService& rooms);

    void Initialize(IPlayerView& view) override;

protected:
    void OnNextUserChanged(const match::NextUserData& data) override;

private:
    session::IProfileModel& _profile;
    IGameplayMessagingModel& _messaging;
    net::NetworkService& _network;
    match::RoomService& _rooms;
};

} // namespace cardroom::gameplay
