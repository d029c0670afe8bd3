#pragma once

#include <functional>
#include <vector>

#include "economy/ads/AdsModel.h"
#include "economy/store/LocalTime.h"
#include "economy/store/StoreModel.h"
#include "engine/di/Context.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/Lifetime.h"
#include "net/BaseService.h"
#include "net/responses/Prize.h"
#include "net/responses/TryViewVideoResponseBody.h"
#include "session/IProfileModel.h"

namespace cardroom::economy {

// The server's side of the rewarded video: whether a video may be watched now and how long its cooldown
// still runs ("try_view_video"), and the prizes of a watched one ("video_viewed"). Failed requests are
// ignored. One per lobby scene.
class AdsService final : public net::BaseService {
public:
    CARDROOM_INJECT(net::NetworkService&, session::IProfileModel&, AdsModel&, IStoreModel&, engine::FrameLoop&,
                    LocalTime&);
    AdsService(net::NetworkService& network, session::IProfileModel& profile, AdsModel& ads, IStoreModel& store,
               engine::FrameLoop& loop, LocalTime& localTime)
        : BaseService(network), _profile(profile), _ads(ads), _store(store), _loop(loop), _localTime(localTime) {}
    ~AdsService() override { _lifetime.End(); }

    void CheckForVideoAdAvailability();
    using PrizesHandler = std::function<void(const std::vector<net::Prize>& prizes)>;
    // Posts "video_viewed" on the next frame update (not from inside the ad network's notice); `onSuccess`
    // gets the server's prizes.
    void SendVideoViewedRequest(PrizesHandler onSuccess);

    // Applies an availability answer: the ads model takes it, and the store's first watch item becomes
    // available or not, with its ready time `ms` from now.
    void ApplyAvailability(const net::TryViewVideoResponseBody& answer);

protected:
    void OnDispose() override;

private:
    session::IProfileModel& _profile;
    AdsModel& _ads;
    IStoreModel& _store;
    engine::FrameLoop& _loop;
    LocalTime& _localTime;
    engine::DisposableGroup _pending;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::economy
