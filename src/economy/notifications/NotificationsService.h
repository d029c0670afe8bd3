#pragma once

#include "economy/notifications/NotificationsModel.h"
#include "engine/di/Context.h"
#include "engine/runtime/Lifetime.h"
#include "net/BaseService.h"
#include "net/NetworkService.h"
#include "session/IProfileModel.h"

namespace cardroom::economy {

// Asks the server for the notifications with gifts that wait for the player ("checkNotifications"); an
// answer with `success` becomes the model's new list. A failure, an undecodable answer or `success` false
// changes nothing.
class NotificationsService final : public net::BaseService {
public:
    CARDROOM_INJECT(net::NetworkService&, NotificationsModel&, session::IProfileModel&);
    NotificationsService(net::NetworkService& network, NotificationsModel& model,
                         session::IProfileModel& profile)
        : BaseService(network), _model(model), _profile(profile) {}
    ~NotificationsService() override { _lifetime.End(); }

    void CheckForNotifications();

protected:
    void OnDispose() override { _lifetime.End(); }

private:
    NotificationsModel& _model;
    session::IProfileModel& _profile;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::economy
