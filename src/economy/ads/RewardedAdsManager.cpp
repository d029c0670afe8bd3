/*
 * Holds one advertisement and keeps it in a cycle: load, show on request, pass on the earned
 * reward, and load again on closing. A failed show and an earned reward are each logged to
 * analytics under the same event name with a different value.
 */
#include "economy/ads/RewardedAdsManager.h"

#include "log/Lumbermill.h"

namespace cardroom::economy {

RewardedAdsManager::RewardedAdsManager(platform::IRewardedAdNetwork& network, const engine::Settings& settings,
                                       reporting::IAnalyticsEventLogger& analytics)
    : _analytics(analytics), _ad(network.CreateRewardedAd(settings.rewardedAdUnitIds.android)) {
    if (_ad == nullptr) {
        // With no advertisement, no listener is set and nothing is loaded. IsLoaded then stays
        // false, which keeps ShowRewardedAd from using the null pointer.
        log::Lumbermill::LogError("The ad network made no rewarded advertisement");
        return;
    }
    platform::RewardedAdListener listener;
    listener.onLoaded = [] { log::Lumbermill::LogError("Ad Loaded"); };
    listener.onFailedToLoad = [](const platform::AdError& error) { log::Lumbermill::LogError(error.message); };
    listener.onOpening = [] {};
    listener.onFailedToShow = [this](const platform::AdError&) { _analytics.LogEvent(ANALYTICS_EVENT, "Fail"); };
    listener.onUserEarnedReward = [this](const platform::AdReward& reward) {
        _analytics.LogEvent(ANALYTICS_EVENT, "Success");
        OnUserEarnedReward.Invoke(reward);
    };
    listener.onClosed = [this] { Load(); };
    // The listener is in place before the first Load, so its answer has somewhere to go.
    _ad->SetListener(std::move(listener));
    Load();
}

RewardedAdsManager::~RewardedAdsManager() {
    // The advertisement ends first, with its notices, which reach into this manager.
    _ad.reset();
}

void RewardedAdsManager::Load() {
    _ad->Load(platform::AdRequest{});
}

void RewardedAdsManager::ShowRewardedAd() {
    if (IsLoaded()) {
        _ad->Show();
    }
}

} // namespace cardroom::economy
