#pragma once

#include <string>

#include "economy/offers/OffersModel.h"
#include "engine/di/Context.h"
#include "engine/runtime/Lifetime.h"
#include "match/InGameModel.h"
#include "net/BaseService.h"
#include "net/NetworkService.h"
#include "session/IProfileModel.h"

namespace cardroom::economy {

// Asks the server whether it has an offer for the lobby ("getOffers"), telling it where the player came
// from (the loading scene: "afterLaunch", a match: "afterGame", else "default") and how his last match
// ended; the answer becomes the model's offer. A failure changes nothing.
class OffersService final : public net::BaseService {
public:
    CARDROOM_INJECT(net::NetworkService&, OffersModel&, session::IProfileModel&, match::InGameModel&);
    OffersService(net::NetworkService& network, OffersModel& model, session::IProfileModel& profile,
                  match::InGameModel& inGame)
        : BaseService(network), _model(model), _profile(profile), _inGame(inGame) {}
    ~OffersService() override { _lifetime.End(); }

    void CheckForOffers();

    // The action for the scene the lobby was entered from.
    static std::string ActionOf(const std::string& previousScene);

protected:
    void OnDispose() override { _lifetime.End(); }

private:
    OffersModel& _model;
    session::IProfileModel& _profile;
    match::InGameModel& _inGame;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::economy
