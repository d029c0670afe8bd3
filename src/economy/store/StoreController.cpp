/*
 * Runs the store panel from opening to release. OnInitialize subscribes to the view and the ads
 * and defers FillTabs; FillTab reuses or requests components, and each item, placed or failed,
 * reports to CountPlaced. When the count reaches the model's total, the tabs are laid out and
 * _isInitialized turns true, which is what ShowView waits for. Presses reach OnBuyProduct through
 * the listener set in Adopt, and HideView blocks them with _isClosing. Components outlive a
 * release and may arrive late, so _opening tells one opening's callbacks from the next.
 */
#include "economy/store/StoreController.h"

#include <stdexcept>

#include "economy/ads/VideoRewardPopupController.h"
#include "economy/rewards/RewardType.h"
#include "engine/runtime/FrameLoop.h"
#include "log/Lumbermill.h"
#include "ui/Listen.h"

namespace cardroom::economy {

StoreController::StoreController(IStoreModel& store, StoreItemFactory& factory, StoreService& storeService,
                                 ui::IWindowManager& windowManager, AdsService& adsService, RewardedAdsManager& ads,
                                 AdsModel& adsModel, reporting::IAnalyticsEventLogger& analytics,
                                 engine::FrameLoop& loop, engine::Context& container)
    : _store(store), _factory(factory), _storeService(storeService), _windowManager(windowManager),
      _adsService(adsService), _ads(ads), _adsModel(adsModel), _analytics(analytics), _loop(loop),
      _container(container) {
}

StoreTab& StoreController::TabFor(StoreTabType type) const {
    switch (type) {
    case StoreTabType::Gold:
        return _view->GoldsTab();
    case StoreTabType::Crystal:
        return _view->CrystalsTab();
    case StoreTabType::Free:
        return _view->FreeTab();
    }
    throw std::out_of_range("There is no store tab of type " + std::to_string(static_cast<int>(type)));
}

StoreTab& StoreController::TabForItemType(const std::string& type) const {
    if (type == StoreItemType::Gold) {
        return _view->GoldsTab();
    }
    if (type == StoreItemType::Crystal) {
        return _view->CrystalsTab();
    }
    return _view->FreeTab();
}

void StoreController::OnInitialize() {
    // The stamp changes before anything is requested, so callbacks still pending from the last
    // opening no longer match.
    ++_opening;
    _isClosing = false;
    _activeTab = &TabFor(_store.ActiveTabType());
    for (StoreTab* tab : _view->Tabs()) {
        _subscriptions += ui::Listen(tab->OnSelected, [this](StoreTab& selected) {
            // Written to the model too, so a later opening starts on this tab unless another one
            // is set first.
            _store.SetActiveTabType(selected.TabType());
            _activeTab = &selected;
        });
    }
    _subscriptions += ui::Listen(_ads.OnUserEarnedReward, [this](platform::AdReward) { OnUserEarnedReward(); });
    _subscriptions += ui::Listen(_view->OnCloseClick, [this] {
        if (!_isClosing) {
            _windowManager.Close(ui::ViewType::Panel);
        }
    });
    for (StoreTab* tab : _view->Tabs()) {
        tab->SetLayoutGroupsActive(true);
    }
    AtNextEndOfFrame([this] { FillTabs(); });
}

// Runs the callback once: the listener ends its own subscription before calling it. The
// subscription is shared because the listener needs it before OnEndOfFrame has returned it, and a
// second handle in _frameSubscriptions lets OnRelease cancel a step that has not run yet.
void StoreController::AtNextEndOfFrame(std::function<void()> callback) {
    auto once = std::make_shared<engine::Subscription>();
    *once = _loop.OnEndOfFrame([once, callback = std::move(callback)] {
        once->Dispose();
        callback();
    });
    _frameSubscriptions += engine::Subscription([once] { once->Dispose(); });
}

void StoreController::FillTabs() {
    FillTab(_view->GoldsTab(), _store.GoldItems());
    FillTab(_view->CrystalsTab(), _store.CrystalItems());
    FillTab(_view->FreeTab(), _store.FreeItems());
    // With no products nothing else would call CountPlaced, and ShowView would wait for good.
    if (_store.ProductsCount() == 0) {
        CountPlaced();
    }
}

namespace {

std::string PackSizeOf(const net::StorePurchasableItem& item) {
    return item.packSize;
}
std::string PackSizeOf(const net::StoreFreeItem&) {
    return "";
}

// The key of the item's template; empty for an item that has none.
template <class Item> std::string TemplateKeyOf(const Item& item) {
    try {
        return StoreItemFactory::GetItemKey(item.type, PackSizeOf(item));
    } catch (const std::invalid_argument&) {
        return "";
    }
}

} // namespace

template <class Item> void StoreController::FillTab(StoreTab& tab, const std::vector<Item>& items) {
    // An empty list hides the tab but leaves its old components in it, where a later opening can
    // reuse them.
    if (items.empty()) {
        tab.SetActive(false);
        return;
    }
    tab.SetActive(true);
    // The components of the last opening take the new items in their places while each still fits its item
    // (a small pack's template does not show a big pack); from the first that does not fit, they are made
    // anew.
    std::size_t kept = 0;
    // Counts the leading items whose template matches the component at the same index. With old
    // templates A, B, C and new items needing A, D, C, kept is 1: B and C are destroyed and the
    // last two items are requested anew. An item without a template ends the run and reaches
    // Create, which rejects it.
    while (kept < items.size() && kept < tab.ItemsCount() && !TemplateKeyOf(items[kept]).empty() &&
           tab.ComponentAt(kept)->TemplateKey() == TemplateKeyOf(items[kept])) {
        ++kept;
    }
    while (tab.ItemsCount() > kept) {
        tab.RemoveItemAtIndex(tab.ItemsCount() - 1);
    }
    for (std::size_t n = 0; n < items.size(); ++n) {
        const StoreItemRecord record = items[n];
        if (n < kept) {
            Place(tab, *tab.ComponentAt(n), record, false);
            continue;
        }
        const std::string packSize = PackSizeOf(items[n]);
        try {
            const std::uint64_t opening = _opening;
            _factory.Create(items[n].type, packSize,
                            _lifetime.Guard([this, opening, record](IStoreItemComponent& component) {
                                const std::string type =
                                    std::visit([](const auto& i) { return i.type; }, record);
                                if (opening != _opening || _isReleased) {
                                    // The store closed before the item arrived: it waits in its tab for the
                                    // next opening, which initialises it again.
                                    Adopt(TabForItemType(type), component);
                                    return;
                                }
                                Place(TabForItemType(type), component, record, true);
                            }),
                            _lifetime.Guard([this, opening](const std::string& error) {
                                // The item is left out; the store opens with the others.
                                log::Lumbermill::LogError("The store leaves out an item: " + error);
                                // A failure from an earlier opening must not count: with stamp 1
                                // captured and _opening at 2, counting it would start the layout
                                // one item too early.
                                if (opening == _opening && !_isReleased) {
                                    CountPlaced();
                                }
                            }));
        } catch (const std::invalid_argument& error) {
            // The item is left out; the store opens with the others.
            log::Lumbermill::LogError(std::string("The store leaves out an item: ") + error.what());
            // When Create's key and template checks throw, neither callback will run, so the item
            // must be counted here.
            CountPlaced();
        }
    }
}

void StoreController::Place(StoreTab& tab, IStoreItemComponent& component, const StoreItemRecord& item, bool isNew) {
    try {
        component.Initialize(item);
    } catch (const std::invalid_argument& error) {
        log::Lumbermill::LogError(std::string("The store leaves out an item: ") + error.what());
    }
    // Reused components were adopted when first made; adopting one again would add a second click
    // listener and handle each press twice.
    if (isNew) {
        Adopt(tab, component);
    }
    // Laid out with the others, even if an earlier hide left it inactive.
    component.Transform().GetNode().SetActive(true);
    CountPlaced();
}

void StoreController::Adopt(StoreTab& tab, IStoreItemComponent& component) {
    component.OnClick().AddListener([this](const BuyProductEventArgs& args) {
        try {
            OnBuyProduct(args);
        } catch (const std::invalid_argument& error) {
            // A press on an item the store cannot serve changes nothing.
            log::Lumbermill::LogError(error.what());
        }
    });
    tab.AddItem(component.Transform());
}

// Called once per item of an opening, whatever its outcome. With three products the first two
// calls return and the third schedules the layout; with none the single call from FillTabs goes
// straight on.
void StoreController::CountPlaced() {
    ++_addedItemsCount;
    if (_addedItemsCount < _store.ProductsCount() && _store.ProductsCount() != 0) {
        return;
    }
    AtNextEndOfFrame([this] {
        for (StoreTab* tab : _view->Tabs()) {
            tab->LayOutItems();
            tab->SetLayoutGroupsActive(false);
            tab->ResetItems();
        }
        // Set last, so a waiting ShowView cannot show tabs that are not laid out yet.
        _isInitialized = true;
    });
}

void StoreController::ShowView(ui::ViewCallback callback) {
    if (_isInitialized) {
        ShowNow(std::move(callback));
        return;
    }
    // The wait belongs to _frameSubscriptions, so a release during the filling ends it and the
    // panel is not shown afterwards.
    _frameSubscriptions += _loop.Timers().WaitUntil([this] { return _isInitialized; },
                                                    [this, callback = std::move(callback)]() mutable {
                                                        ShowNow(std::move(callback));
                                                    });
}

void StoreController::ShowNow(ui::ViewCallback callback) {
    BaseViewController::ShowView([this, callback = std::move(callback)] {
        ui::Invoke(callback);
        _store.IsStoreOpen().SetValue(true);
        if (_activeTab != nullptr) {
            _activeTab->ForceEnableContainer();
        }
    });
}

void StoreController::HideView(ui::ViewCallback callback) {
    // Set before the animations start, so close clicks and item presses made during them are
    // ignored; OnInitialize clears it.
    _isClosing = true;
    auto hidePanel = [this, callback = std::move(callback)]() mutable {
        BaseViewController::HideView([this, callback = std::move(callback)] {
            ui::Invoke(callback);
            _store.IsStoreOpen().SetValue(false);
        });
    };
    if (_activeTab != nullptr) {
        _activeTab->Hide(std::move(hidePanel));
    } else {
        hidePanel();
    }
}

void StoreController::OnRelease() {
    _subscriptions.Dispose();
    _frameSubscriptions.Dispose();
    // Without these resets the next opening would start from the old count and show itself before
    // its tabs are filled. _opening is left alone, since late callbacks are compared with it.
    _addedItemsCount = 0;
    _isInitialized = false;
}

void StoreController::OnDispose() {
    _frameSubscriptions.Dispose();
    _lifetime.End();
}

// Soon is accepted without any action; a type outside the five tested here throws, and Adopt's
// listener logs it. For a watch item the reward comes later, through OnUserEarnedReward.
void StoreController::OnBuyProduct(const BuyProductEventArgs& args) {
    if (_isClosing) {
        return;
    }
    const std::string& type = args.ProductType;
    if (type == StoreItemType::Watch) {
        _ads.ShowRewardedAd();
        _analytics.LogEvent(RewardedAdsManager::ANALYTICS_EVENT, "Watch");
    } else if (type == StoreItemType::Wheel) {
        OpenWheel();
    } else if (type == StoreItemType::Soon) {
    } else if (type == StoreItemType::Gold || type == StoreItemType::Crystal) {
        // Packs are bought through the platform's store, which this build does not reach.
        log::Lumbermill::Log("The store has no purchase flow on this platform: " + args.StoreId);
    } else {
        throw std::invalid_argument("There is no Product of type: " + type);
    }
}

void StoreController::OpenWheel() {
    _windowManager.Close(ui::ViewType::Hud);
    // The wheel opens from the panel's close callback, as IStoreWheelScreen expects both windows
    // to be closed already. It is looked up at that moment because a scene need not bind one.
    _windowManager.Close(ui::ViewType::Panel, [this] {
        if (auto* wheel = _container.TryResolve<IStoreWheelScreen>()) {
            wheel->OpenWheelScreen();
        } else {
            log::Lumbermill::LogError("This scene has no wheel screen");
        }
    });
}

void StoreController::OnUserEarnedReward() {
    _adsService.SendVideoViewedRequest(_lifetime.Guard([this](const std::vector<net::Prize>& prizes) {
        if (ShowablePrizes(prizes).empty()) {
            // A grant with nothing to show opens no pop-up: the store stays, and the watch item learns its
            // state from the server at the next opening.
            log::Lumbermill::LogError("The watched video's answer holds no prize to show");
            _adsService.CheckForVideoAdAvailability();
            return;
        }
        // The whole grant is stored, not just the showable prizes, and this happens before the
        // panel's close callback opens the pop-up.
        _adsModel.SetReward(prizes);
        _windowManager.Close(ui::ViewType::Panel, [this] { _windowManager.Open<VideoRewardPopupController>(); });
    }));
}

} // namespace cardroom::economy
