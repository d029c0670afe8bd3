#pragma once

#include <functional>
#include <string>

#include "engine/di/Context.h"
#include "engine/runtime/Lifetime.h"
#include "net/BaseService.h"
#include "net/NetworkService.h"
#include "net/responses/RateUsResponseBody.h"
#include "session/IProfileModel.h"

namespace cardroom::economy {

// Sends the player's rating of the game ("rateUs").
class RateUsService final : public net::BaseService {
public:
    using SuccessHandler = std::function<void(const net::RateUsResponseBody&)>;
    using FailHandler = std::function<void(int statusCode, const std::string& message)>;

    CARDROOM_INJECT(net::NetworkService&, session::IProfileModel&);
    RateUsService(net::NetworkService& network, session::IProfileModel& profile)
        : BaseService(network), _profile(profile) {}
    ~RateUsService() override { _lifetime.End(); }

    // `onSuccess` with the answer (an empty answer counts as refused); `onFail` with the status code and
    // the reason phrase. Neither runs after the lobby has ended.
    void SendRateRequest(int rate, SuccessHandler onSuccess, FailHandler onFail);

protected:
    void OnDispose() override { _lifetime.End(); }

private:
    session::IProfileModel& _profile;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::economy
