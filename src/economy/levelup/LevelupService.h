#pragma once

#include "economy/levelup/LevelupModel.h"
#include "engine/di/Context.h"
#include "engine/runtime/Lifetime.h"
#include "net/BaseService.h"
#include "net/NetworkService.h"
#include "session/IProfileModel.h"

namespace cardroom::economy {

// Asks the server for the levels the player reached since the last look ("checkLevelUp"); the answer, an
// array, becomes the model's new list. A failure or an undecodable answer changes nothing.
class LevelupService final : public net::BaseService {
public:
    CARDROOM_INJECT(net::NetworkService&, LevelupModel&, session::IProfileModel&);
    LevelupService(net::NetworkService& network, LevelupModel& model, session::IProfileModel& profile)
        : BaseService(network), _model(model), _profile(profile) {}
    ~LevelupService() override { _lifetime.End(); }

    void CheckForLevelup();

protected:
    void OnDispose() override { _lifetime.End(); }

private:
    LevelupModel& _model;
    session::IProfileModel& _profile;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::economy
