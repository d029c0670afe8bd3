#include "economy/ads/HouseAdNetwork.h"

#include "economy/ads/HouseAdvert.h"
#include "engine/runtime/TimerScheduler.h"
#include "engine/scenegraph/World.h"
#include "shell/AssetManager.h"

namespace cardroom::economy {

namespace {

template <class... Args, class F> void Notify(const F& notice, Args&&... args) {
    if (notice) {
        notice(std::forward<Args>(args)...);
    }
}

} // namespace

HouseRewardedAd::HouseRewardedAd(shell::AssetManager& assets, engine::TimerScheduler& timers)
    : _assets(assets), _timers(timers) {
}

HouseRewardedAd::~HouseRewardedAd() {
    _lifetime.End();
}

void HouseRewardedAd::Load(const platform::AdRequest&) {
    // The advert comes with the scene's assets, which may still be loading: it is loaded once they are, and
    // fails to load when they are not there within LOAD_TIMEOUT. An ad network answers later, never inside
    // the call.
    const engine::Seconds deadline = _timers.Now() + LOAD_TIMEOUT;
    _loading = _timers.WaitUntil(
        [this, deadline] { return _assets.IsLoaded(TEMPLATE_KEY) || _timers.Now() >= deadline; },
        _lifetime.Guard([this] {
            if (!_assets.IsLoaded(TEMPLATE_KEY)) {
                Notify(_listener.onFailedToLoad, platform::AdError{std::string("The house advert ") + TEMPLATE_KEY +
                                                                   " is not among the loaded assets"});
                return;
            }
            _loaded = true;
            Notify(_listener.onLoaded);
        }));
}

HouseAdvert* HouseRewardedAd::Advert() const {
    if (!_hasAdvert) {
        return nullptr;
    }
    engine::Node* node = _world->FindById(_advert);
    return node != nullptr ? node->GetComponent<HouseAdvert>() : nullptr;
}

void HouseRewardedAd::Show() {
    if (!_loaded || _showing) {
        Notify(_listener.onFailedToShow, platform::AdError{"No advertisement is loaded"});
        return;
    }
    _loaded = false;
    _showing = true;
    if (HouseAdvert* advert = Advert()) {
        Play(*advert);
        return;
    }
    _assets.InstantiateAsset(TEMPLATE_KEY, _lifetime.Guard([this](engine::Node& instance) {
        HouseAdvert* advert = instance.GetComponent<HouseAdvert>();
        if (advert == nullptr) {
            instance.Destroy();
            FailToShow(std::string("The house advert ") + TEMPLATE_KEY + " has no HouseAdvert component");
            return;
        }
        _world = &instance.GetWorld();
        _advert = instance.GetId();
        _hasAdvert = true;
        Play(*advert);
    }),
                             _lifetime.Guard([this](const std::string& error) {
                                 FailToShow(std::string("The house advert ") + TEMPLATE_KEY +
                                            " cannot be instantiated: " + error);
                             }));
}

void HouseRewardedAd::FailToShow(const std::string& error) {
    // Nothing was shown: the advert is not showing any more, and it stays unloaded, as a network's failed
    // show leaves it.
    _showing = false;
    Notify(_listener.onFailedToShow, platform::AdError{error});
}

void HouseRewardedAd::Play(HouseAdvert& advert) {
    Notify(_listener.onOpening);
    advert.Play(
        _timers, [] {},
        _lifetime.Guard([this] {
            _showing = false;
            // The close button appears only once the countdown has run out: the advert was watched whole.
            Notify(_listener.onUserEarnedReward, platform::AdReward{"house", 1});
            Notify(_listener.onClosed);
        }));
}

std::unique_ptr<platform::IRewardedAd> HouseAdNetwork::CreateRewardedAd(const std::string&) {
    return std::make_unique<HouseRewardedAd>(_assets, _timers);
}

} // namespace cardroom::economy
