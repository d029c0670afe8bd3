#pragma once

#include <functional>
#include <string>

#include "economy/ads/AdsModel.h"
#include "economy/ads/AdsService.h"
#include "economy/ads/RewardedAdsManager.h"
#include "economy/store/BuyProductEventArgs.h"
#include "economy/store/IStoreWheelScreen.h"
#include "economy/store/StoreItemFactory.h"
#include "economy/store/StoreModel.h"
#include "economy/store/StorePanel.h"
#include "economy/store/StoreService.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Lifetime.h"
#include "reporting/IAnalyticsEventLogger.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

namespace cardroom::economy {

// The store panel. Every opening fills the three tabs from the store model (one item component per item, in
// the items' order; the components of an earlier opening are initialised again, surplus ones destroyed, an
// empty list hides its tab and toggle), lays them out, then shows the panel on the model's active tab; a tab
// the player chooses becomes the active one. IsStoreOpen is true from the end of the show animation to the end
// of the hide animation. A pressed watch item plays a rewarded video; when the player has earned it, the
// server's prizes go to the ads model, the panel closes and the video reward pop-up opens. A pressed wheel
// item closes the HUD and the panel and opens the wheel screen. An item of a type without a template is
// logged and left out; the other items are shown.
class StoreController final : public ui::BaseViewController<StorePanel> {
public:
    CARDROOM_INJECT(IStoreModel&, StoreItemFactory&, StoreService&, ui::IWindowManager&, AdsService&,
                    RewardedAdsManager&, AdsModel&, reporting::IAnalyticsEventLogger&, engine::FrameLoop&,
                    engine::Context&);
    StoreController(IStoreModel& store, StoreItemFactory& factory, StoreService& storeService,
                    ui::IWindowManager& windowManager, AdsService& adsService, RewardedAdsManager& ads,
                    AdsModel& adsModel, reporting::IAnalyticsEventLogger& analytics, engine::FrameLoop& loop,
                    engine::Context& container);
    ~StoreController() override { _lifetime.End(); }

    void ShowView(ui::ViewCallback callback) override;
    void HideView(ui::ViewCallback callback) override;

    bool IsInitialized() const { return _isInitialized; }
    StoreTab* ActiveTab() const { return _activeTab; }
    // What a pressed item does, by its type. A type that is none of the store's raises
    // std::invalid_argument "There is no Product of type: <type>".
    void OnBuyProduct(const BuyProductEventArgs& args);

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override;

private:
    StoreTab& TabFor(StoreTabType type) const;
    StoreTab& TabForItemType(const std::string& type) const;
    void FillTabs();
    template <class Item> void FillTab(StoreTab& tab, const std::vector<Item>& items);
    void Place(StoreTab& tab, IStoreItemComponent& component, const StoreItemRecord& item, bool isNew);
    void Adopt(StoreTab& tab, IStoreItemComponent& component);
    void CountPlaced();
    void AtNextEndOfFrame(std::function<void()> callback);
    void OnUserEarnedReward();
    void OpenWheel();
    void ShowNow(ui::ViewCallback callback);

    IStoreModel& _store;
    StoreItemFactory& _factory;
    StoreService& _storeService;
    ui::IWindowManager& _windowManager;
    AdsService& _adsService;
    RewardedAdsManager& _ads;
    AdsModel& _adsModel;
    reporting::IAnalyticsEventLogger& _analytics;
    engine::FrameLoop& _loop;
    engine::Context& _container;

    StoreTab* _activeTab = nullptr;
    int _addedItemsCount = 0;
    bool _isInitialized = false;
    bool _isClosing = false;
    // Each opening's listeners; ended at the release.
    engine::DisposableGroup _subscriptions;
    // The deferred steps of the filling and the wait for it; ended at the release and the disposal.
    engine::DisposableGroup _frameSubscriptions;
    engine::Lifetime _lifetime;
    // Stamps each opening, so that a component that arrives after its opening has ended is not counted.
    std::uint64_t _opening = 0;
};

} // namespace cardroom::economy
