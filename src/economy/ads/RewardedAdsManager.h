#pragma once

#include <memory>

#include "engine/di/Context.h"
#include "engine/scenegraph/Event.h"
#include "engine/settings/Settings.h"
#include "platform/RewardedAds.h"
#include "reporting/IAnalyticsEventLogger.h"

namespace cardroom::economy {

// The game's face of the rewarded-video ad network. One per lobby scene: it holds one advertisement of the
// settings' rewarded ad unit (the android id of the pair, on every platform), loads it when it is made and
// after every closing, and tells its listeners when the player has earned the reward. A failed load is
// logged and not retried: nothing can be shown until the next lobby scene makes a new manager. The prize is
// the server's: the ad network's reward record travels with the notice and is not read.
class RewardedAdsManager final {
public:
    static constexpr const char* ANALYTICS_EVENT = "Rewarded Ad";

    CARDROOM_INJECT(platform::IRewardedAdNetwork&, const engine::Settings&, reporting::IAnalyticsEventLogger&);
    RewardedAdsManager(platform::IRewardedAdNetwork& network, const engine::Settings& settings,
                       reporting::IAnalyticsEventLogger& analytics);
    ~RewardedAdsManager();
    RewardedAdsManager(const RewardedAdsManager&) = delete;
    RewardedAdsManager& operator=(const RewardedAdsManager&) = delete;

    engine::Event<platform::AdReward> OnUserEarnedReward;

    // Shows the loaded advertisement; without one it does nothing.
    void ShowRewardedAd();
    bool IsLoaded() const { return _ad != nullptr && _ad->IsLoaded(); }

private:
    void Load();

    reporting::IAnalyticsEventLogger& _analytics;
    std::unique_ptr<platform::IRewardedAd> _ad;
};

} // namespace cardroom::economy
