#pragma once

#include <memory>
#include <string>

#include "engine/di/Context.h"
#include "engine/runtime/TimerScheduler.h"
#include "shell/AssetManager.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/Lifetime.h"
#include "engine/scenegraph/Node.h"
#include "platform/RewardedAds.h"

namespace cardroom::economy {

class HouseAdvert;

// The desktop's rewarded video: the game's own advert (the template "HouseAdvert" of the scene's assets)
// over the whole screen. It is loaded when its template is among the scene's loaded assets; it reports the
// earned reward only for an advert whose countdown ran out, when the player closes it, and then the closing.
class HouseRewardedAd final : public platform::IRewardedAd {
public:
    static constexpr const char* TEMPLATE_KEY = "HouseAdvert";
    static constexpr engine::Seconds LOAD_TIMEOUT{30.0};

    HouseRewardedAd(shell::AssetManager& assets, engine::TimerScheduler& timers);
    ~HouseRewardedAd() override;

    void SetListener(platform::RewardedAdListener listener) override { _listener = std::move(listener); }
    void Load(const platform::AdRequest& request) override;
    bool IsLoaded() const override { return _loaded; }
    void Show() override;

private:
    HouseAdvert* Advert() const;
    void Play(HouseAdvert& advert);
    void FailToShow(const std::string& error);

    shell::AssetManager& _assets;
    engine::TimerScheduler& _timers;
    platform::RewardedAdListener _listener;
    bool _loaded = false;
    bool _showing = false;
    engine::World* _world = nullptr;
    engine::Node::Id _advert{};
    bool _hasAdvert = false;
    engine::Subscription _loading;
    engine::Lifetime _lifetime;
};

// Makes house adverts for any ad unit.
class HouseAdNetwork final : public platform::IRewardedAdNetwork {
public:
    CARDROOM_INJECT(shell::AssetManager&, engine::TimerScheduler&);
    HouseAdNetwork(shell::AssetManager& assets, engine::TimerScheduler& timers) : _assets(assets), _timers(timers) {}

    std::unique_ptr<platform::IRewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

private:
    shell::AssetManager& _assets;
    engine::TimerScheduler& _timers;
};

} // namespace cardroom::economy
