#pragma once

#include <functional>
#include <memory>
#include <string>

namespace cardroom::platform {

// What an ad network reports when it cannot load or show an advertisement.
struct AdError {
    std::string message; // may be empty
};

// The reward an ad network names for a watched advertisement. The game's prize is the server's; this record
// only travels with the notice.
struct AdReward {
    std::string type;
    double amount = 0;
};

// An ad request; targeting is the network's business, the game asks with an empty one.
struct AdRequest {};

// One rewarded-video advertisement of an ad unit. Load fetches an advertisement, Show plays the loaded one.
// The notices are delivered on the main thread, each at most once per load or show:
//   loaded / failed to load           after Load
//   opening, then earned reward       while it plays (earned only when the player watched it to the end)
//   failed to show                    instead of opening, when the loaded advertisement cannot be played
//   closed                            when the player has left it; the next Load fetches the next one
struct RewardedAdListener {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void(const AdError&)> onFailedToShow;
    std::function<void(const AdReward&)> onUserEarnedReward;
    std::function<void()> onClosed;
};

class IRewardedAd {
public:
    virtual ~IRewardedAd() = default;
    virtual void SetListener(RewardedAdListener listener) = 0;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// The rewarded-video ad network of the platform.
class IRewardedAdNetwork {
public:
    virtual ~IRewardedAdNetwork() = default;
    // An advertisement of the ad unit `adUnitId` (the publisher-and-unit id of the advertising account).
    virtual std::unique_ptr<IRewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

} // namespace cardroom::platform
