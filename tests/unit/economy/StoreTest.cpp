/*
 * Exercises the store window in the lobby scene, and separately the item keys, the tab animation
 * and the cooldown text. The scene tests fill the store model, open the panel through the window
 * manager, advance the virtual clock past the animations and then read the tabs' items. Two views
 * of a tab are compared: the items it holds and those standing at their visible height. Many
 * expectations depend on earlier openings, because the panel keeps its item components and the
 * model keeps the chosen tab. The animator test steps its own tween manager in milliseconds
 * instead.
 */
#include <cmath>
#include <stdexcept>

#include "economy/ads/AdsService.h"
#include "economy/store/StoreItemFactory.h"
#include "economy/store/StoreTabAnimator.h"
#include "economy/store/WatchStoreItemComponent.h"
#include "economy/store/WheelStoreItemComponent.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/World.h"
#include "engine/tween/TweenManager.h"
#include "lobby/hud/HudController.h"
#include "lobby/screen/LobbyController.h"
#include "unit/economy/StoreFixture.h"

namespace cardroom::economy::test {
namespace {

using ui::ViewType;

class Store_ : public StoreFixture {
protected:
    void OpenStore() {
        windows->Open<StoreController>();
        // The wait lets the show animation end, because the store counts as open only after it.
        // CloseStore waits longer for the same reason on the way out.
        RunFor(1.0);
    }
    void CloseStore() {
        windows->Close(ViewType::Panel);
        RunFor(1.5);
    }
    void TapTab(const char* toggle) {
        Tap(ViewType::Panel, std::string("StorePanel/Panel/Toggles/") + toggle);
        RunFor(1.0);
    }
    // The ids of the items that stand at their visible height.
    std::vector<std::string> VisibleIds(StoreTabType type) {
        std::vector<std::string> ids;
        StoreTab& tab = Panel().Tab(type);
        for (std::size_t i = 0; i < tab.ItemsCount(); ++i) {
            engine::RectTransform& item = tab.GetItemAtIndex(i);
            // Items waiting to be shown stand far below at -540, so a height within 1 of zero
            // means the move up has finished. Testing the hierarchy also leaves out the items of
            // an inactive tab.
            if (item.GetNode().ActiveInHierarchy() && std::abs(item.AnchoredPosition().y) < 1.0f) {
                ids.push_back(tab.ComponentAt(i)->ProductId());
            }
        }
        return ids;
    }
    using Ids = std::vector<std::string>;
};

TEST_F(Store_, TabsHoldTheirItemsInTheAnswersOrderAndTheChosenTabIsTheOneTheStoreOpensOn) {
    OpenLobby();
    struct Step {
        const char* what;
        const char* tap;  // a tab's toggle, or "" to close and open the store again
        StoreTabType shown;
        Ids visible;
    };
    FillStore();
    windows->Open<StoreController>();
    // Four frames are enough to start the window but too few for its animation to end.
    RunFrames(4);
    EXPECT_FALSE(store.IsStoreOpen().Value()) << "open only once the show animation has ended";
    RunFor(1.0);
    EXPECT_TRUE(store.IsStoreOpen().Value());
    EXPECT_EQ(ProductIds(StoreTabType::Gold), (Ids{"gold_small", "gold_medium", "gold_big"}));
    EXPECT_EQ(ProductIds(StoreTabType::Crystal), (Ids{"crystal_small", "crystal_medium", "crystal_big"}));
    EXPECT_EQ(ProductIds(StoreTabType::Free), (Ids{"watch", "wheel"}));
    // The steps build on each other: the reopening expects the free tab because the step before it
    // chose that tab. A null toggle looks at the store as it stands.
    const Step steps[] = {
        {"a new answer opens on gold", nullptr, StoreTabType::Gold, {"gold_small", "gold_medium", "gold_big"}},
        {"the crystal tab", "Crystals", StoreTabType::Crystal, {"crystal_small", "crystal_medium", "crystal_big"}},
        {"the free tab", "Free", StoreTabType::Free, {"watch", "wheel"}},
        {"reopened on the chosen tab", "", StoreTabType::Free, {"watch", "wheel"}},
        {"back to gold", "Golds", StoreTabType::Gold, {"gold_small", "gold_medium", "gold_big"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The null test must come first, since the first step has no string to dereference.
        if (step.tap != nullptr && *step.tap == 0) {
            windows->Close(ViewType::Panel);
            RunFrames(4);
            EXPECT_TRUE(store.IsStoreOpen().Value()) << "closed only once the hide animation has ended";
            RunFor(1.5);
            EXPECT_FALSE(store.IsStoreOpen().Value());
            OpenStore();
        } else if (step.tap != nullptr) {
            TapTab(step.tap);
        }
        EXPECT_EQ(store.ActiveTabType(), step.shown);
        EXPECT_EQ(ShownTab(), step.shown);
        for (StoreTabType type : {StoreTabType::Gold, StoreTabType::Crystal, StoreTabType::Free}) {
            // The tabs that are not chosen must show nothing, so items left standing from the
            // previous tab would fail here.
            EXPECT_EQ(VisibleIds(type), type == step.shown ? step.visible : Ids{}) << static_cast<int>(type);
        }
    }
}

TEST_F(Store_, ANewAnswerIsShownOnTheComponentsOfTheLastOpeningAndAnEmptyListHidesItsTab) {
    OpenLobby();
    FillStore();
    OpenStore();
    // The address serves as the component's identity across openings. It is compared later but not
    // dereferenced, since the component may have been replaced by then.
    engine::RectTransform* firstGold = &Panel().GoldsTab().GetItemAtIndex(0);
    CloseStore();
    // Two packs now fill a tab that held three. The small pack keeps its first place, so its
    // component can be filled again with the new value.
    store.Initialize({Pack("gold", "small", 4000), Pack("gold", "medium", 25000)}, {}, {Free("watch")});
    OpenStore();
    EXPECT_EQ(ProductIds(StoreTabType::Gold), (Ids{"gold_small", "gold_medium"})) << "the surplus pack is destroyed";
    EXPECT_EQ(&Panel().GoldsTab().GetItemAtIndex(0), firstGold) << "the view's components are used again";
    EXPECT_EQ(Panel().GoldsTab().GetItemAtIndex(0).GetNode().Find("Amount/Value")->GetComponent<engine::Text>()->GetText(),
              "4000");
    CloseStore();
    // The big pack now comes first, where a small pack's component stood. The templates differ, so
    // that component cannot be used for it.
    store.Initialize({Pack("gold", "big", 75000, true), Pack("gold", "small", 5000)}, {}, {Free("watch")});
    OpenStore();
    EXPECT_NE(&Panel().GoldsTab().GetItemAtIndex(0), firstGold) << "a small pack's card does not show a big one";
    EXPECT_EQ(VisibleIds(StoreTabType::Gold), (Ids{"gold_big", "gold_small"}));
    EXPECT_FALSE(IsShown(ViewType::Panel, "StorePanel/Panel/Tabs/CrystalsTab"));
    EXPECT_FALSE(IsShown(ViewType::Panel, "StorePanel/Panel/Toggles/Crystals")) << "no crystal packs, no toggle";
    EXPECT_TRUE(IsShown(ViewType::Panel, "StorePanel/Panel/Toggles/Free"));
    // The two packs stand side by side, centred in the row.
    const float left = Panel().GoldsTab().GetItemAtIndex(0).AnchoredPosition().x;
    const float right = Panel().GoldsTab().GetItemAtIndex(1).AnchoredPosition().x;
    EXPECT_NEAR(right - left, 340.0f, 0.5f);
}

TEST_F(Store_, AnItemOfAnUnknownKindIsLeftOutAndTheStoreOpensWithTheOthers) {
    OpenLobby();
    struct Case {
        const char* what;
        std::vector<net::StorePurchasableItem> golds;
        std::vector<net::StoreFreeItem> frees;
        Ids goldsShown;
        Ids freesShown;
    };
    // The cases run on one panel in this order, so each opening meets the components the previous
    // one left. In the third, a pack without a template claims the place where gold_small stood,
    // and gold_small must still appear.
    const Case cases[] = {
        {"a free item of an unknown type", {Pack("gold", "small", 5000)}, {Free("lottery"), Free("watch")},
         {"gold_small"}, {"watch"}},
        {"the placeholder the service did not get to drop", {Pack("gold", "small", 5000)},
         {Free("watch"), Free("soon")}, {"gold_small"}, {"watch"}},
        {"a pack of a size without a template, where a pack stood before",
         {Pack("gold", "huge", 90000), Pack("gold", "small", 5000)}, {Free("watch"), Free("wheel")}, {"gold_small"},
         {"watch", "wheel"}},
        {"a pack in another place than before", {Pack("gold", "big", 75000), Pack("gold", "small", 5000)},
         {Free("watch")}, {"gold_big", "gold_small"}, {"watch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filling the model directly goes around the service, so a "soon" item can reach the
        // store.
        store.Initialize(c.golds, {}, c.frees);
        OpenStore();
        EXPECT_TRUE(store.IsStoreOpen().Value()) << "the store opens all the same";
        EXPECT_EQ(ProductIds(StoreTabType::Gold), c.goldsShown);
        EXPECT_EQ(ProductIds(StoreTabType::Free), c.freesShown);
        for (std::size_t i = 0; i < Panel().GoldsTab().ItemsCount(); ++i) {
            // The product ids made by Pack are type and size joined by an underscore, so "Store_"
            // in front gives the template key. This shows that a pack's component came from its
            // own template.
            EXPECT_EQ(Panel().GoldsTab().ComponentAt(i)->TemplateKey(), "Store_" + c.goldsShown[i]);
        }
        CloseStore();
    }
}

// A template that is in the catalogue and loaded but cannot give an item: the store still opens, without it.
class StoreWithABrokenTemplate_ : public Store_, public ::testing::WithParamInterface<const char*> {};

TEST_P(StoreWithABrokenTemplate_, TheItemIsLeftOutAndTheStoreOpensWithTheOthers) {
    // The replacement must be entered before OpenLobby, which reads the map once while it loads
    // the templates. The other catalogue entries keep their own files.
    replacedTemplates["Store_gold_medium"] = std::filesystem::path("tests/fixtures/store") / GetParam();
    OpenLobby();
    FillStore();
    OpenStore();
    EXPECT_TRUE(store.IsStoreOpen().Value()) << "the store opens all the same";
    EXPECT_EQ(ProductIds(StoreTabType::Gold), (Ids{"gold_small", "gold_big"}));
    EXPECT_EQ(ProductIds(StoreTabType::Crystal), (Ids{"crystal_small", "crystal_medium", "crystal_big"}));
    EXPECT_EQ(VisibleIds(StoreTabType::Gold), (Ids{"gold_small", "gold_big"}));
    CloseStore();
    // The second opening meets a tab with a gap from the first, and the broken item must be left
    // out again without disturbing the rest.
    OpenStore();
    EXPECT_TRUE(store.IsStoreOpen().Value()) << "and again on the next opening";
    EXPECT_EQ(ProductIds(StoreTabType::Gold), (Ids{"gold_small", "gold_big"}));
}

// Each file name makes its own run of the test above, with the same expected result for both kinds
// of broken template.
INSTANTIATE_TEST_SUITE_P(Templates, StoreWithABrokenTemplate_,
                         ::testing::Values("ItemWithAWrongValue.json", "ItemWithoutItemComponent.json"));

TEST_F(Store_, APressedItemDoesWhatItsTypeSaysAndAnUnknownTypeRaisesTheFixedError) {
    OpenLobby();
    FillStore();
    OpenStore();
    auto& controller =
        dynamic_cast<StoreController&>(*dynamic_cast<ui::WindowManager&>(*windows).OpenControllerOf(ViewType::Panel));
    EXPECT_NO_THROW(controller.OnBuyProduct({"soon", "", "soon"}));
    // The values are type, store id and product id, in that order, matching what Pack gives the
    // small gold pack.
    EXPECT_NO_THROW(controller.OnBuyProduct({"gold", "cardroom.gold.small", "gold_small"}));
    try {
        controller.OnBuyProduct({"lottery", "", "x"});
        // This failure is not fatal, so the check after the block that the store is still open
        // runs either way.
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "There is no Product of type: lottery");
    }
    EXPECT_TRUE(store.IsStoreOpen().Value());
}

TEST(StoreItemFactory_, KeysFollowTheTypeAndThePackSize) {
    struct Case {
        const char* type;
        const char* size;
        const char* key;  // nullptr: an argument error
    };
    // Packs carry their size in the key, while the video and the wheel have none. The placeholder
    // "soon" has no template key and throws just like an unknown type.
    const Case cases[] = {
        {"gold", "medium", "Store_gold_medium"}, {"crystal", "big", "Store_crystal_big"},
        {"watch", "", "Store_watch"},           {"wheel", "", "Store_wheel"},
        {"soon", "", nullptr},                  {"lottery", "small", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        if (c.key == nullptr) {
            EXPECT_THROW(StoreItemFactory::GetItemKey(c.type, c.size), std::invalid_argument);
        } else {
            EXPECT_EQ(StoreItemFactory::GetItemKey(c.type, c.size), c.key);
        }
    }
}

TEST(StoreTabAnimator_, ItemsStartTheirMovesOneAfterAnotherAndHideFromTheLastWithDelaysThatAddUp) {
    engine::World world;
    engine::TweenManager tweens;
    engine::TweenManager::Use useTweens{tweens};
    engine::Node& tab = world.CreateNode("Tab");
    auto& animator = tab.AddComponent<StoreTabAnimator>();
    StoreTabAnimator::Items items;
    for (int i = 0; i < 5; ++i) {
        engine::Node& item = world.CreateNode("Item" + std::to_string(i), &tab);
        items.push_back(&engine::RectTransform::Of(item));
    }
    // When each item leaves where it stood, to the millisecond, stepping 1 ms at a time.
    auto starts = [&](float from) {
        std::vector<float> started(items.size(), -1.0f);
        for (int ms = 1; ms <= 1000; ++ms) {
            tweens.Step(0.001f);
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (started[i] < 0 && std::abs(items[i]->AnchoredPosition().y - from) > 1e-3f) {
                    // Movement seen after step number ms began during that step, so the start is
                    // recorded as the step's beginning.
                    started[i] = static_cast<float>(ms - 1) / 1000.0f;
                }
            }
        }
        return started;
    };
    // The reset puts the items at -540, the height from which the first measurement looks for
    // movement.
    animator.ResetItemPositions(items);
    bool shown = false;
    animator.ShowItems(items, [&] { shown = true; });
    const std::vector<float> show = starts(-540.0f);
    EXPECT_TRUE(shown);
    // Starts grow evenly by 0.05555 s, so item 4 leaves at 4 x 0.05555 = 0.2222 s. The tolerance
    // of 1.5 ms allows for the 1 ms steps.
    const float showStarts[] = {0.0f, 0.05555f, 0.1111f, 0.16665f, 0.2222f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(show[i], showStarts[i], 0.0015f) << "show, item " << i;
        EXPECT_NEAR(items[i]->AnchoredPosition().y, 0.0f, 1e-3f);
    }
    bool hidden = false;
    animator.HideItems(items, [&] { hidden = true; });
    const std::vector<float> hide = starts(0.0f);
    EXPECT_TRUE(hidden);
    // From the last item (k = 0) to the first (k = 4): moveDelay x k x (k + 1) / 2.
    const float hideStarts[] = {0.5555f, 0.3333f, 0.16665f, 0.05555f, 0.0f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(hide[i], hideStarts[i], 0.0015f) << "hide, item " << i;
        EXPECT_FALSE(items[i]->GetNode().ActiveSelf()) << "deactivated once down";
    }
}

TEST(WatchStoreItemComponent_, TheTimerWritesHoursMinutesAndSecondsLeftDaysDroppedNothingBelowZero) {
    struct Case {
        long long secondsLeft;
        const char* shown;
    };
    // 3725 s is 1 h, 2 min and 5 s. 90'000 s is 25 h, of which the full day is dropped and one
    // hour remains. A moment already passed is shown as zero.
    const Case cases[] = {{3725, "01:02:05"}, {90, "00:01:30"}, {59, "00:00:59"},
                          {0, "00:00:00"}, {-30, "00:00:00"}, {90'000, "01:00:00"}};
    engine::json::DateTimeOffset now;
    // A fixed moment keeps the result independent of the machine's clock.
    now.time = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    for (const Case& c : cases) {
        engine::json::DateTimeOffset ready = now;
        ready.time += std::chrono::seconds(c.secondsLeft);
        EXPECT_EQ(WatchStoreItemComponent::FormatRemaining(ready, now), c.shown) << c.secondsLeft;
    }
}

TEST_F(Store_, TheWatchItemCountsDownItsCooldownOncePerSecondAndCannotBePressed) {
    OpenLobby();
    struct Tick {
        double after;  // seconds after the store opened
        const char* shown;
    };
    // The times count from the opening and not from the previous tick: 90 s less 61 s leaves 29 s.
    const Tick ticks[] = {{1.0, "00:01:29"}, {2.0, "00:01:28"}, {61.0, "00:00:29"}};
    FillStore();
    // The server's answer: 90 s of cooldown left.
    sceneContext.Resolve<AdsService>().ApplyAvailability({90'000.0f, false});
    EXPECT_FLOAT_EQ(sceneContext.Resolve<AdsModel>().RemainingSeconds(), 90.0f);
    // The free tab is the one the player looks at.
    store.SetActiveTabType(StoreTabType::Free);
    windows->Open<StoreController>();
    // Panel() dereferences the node it finds, so the window gets one frame to appear before the
    // polling below.
    RunFrames(1);
    WatchStoreItemComponent* watch = nullptr;
    // Items appear some frames after the window. The wait ends when the first free item is a watch
    // item and has been initialized; a component of another type gives null and the wait goes on.
    ASSERT_TRUE(loop.RunUntil(
        [&] {
            watch = Panel().FreeTab().ItemsCount() > 0
                        ? dynamic_cast<WatchStoreItemComponent*>(Panel().FreeTab().ComponentAt(0))
                        : nullptr;
            return watch != nullptr && watch->IsInitialized();
        },
        engine::Seconds(2)));
    const double opened = loop.Time().count();
    EXPECT_FALSE(watch->IsInteractable());
    EXPECT_TRUE(watch->GetNode().Find("Timer")->ActiveSelf());
    auto* text = watch->GetNode().Find("Timer/Time")->GetComponent<engine::Text>();
    for (const Tick& tick : ticks) {
        SCOPED_TRACE(tick.after);
        // The extra 0.01 s puts the reading just after the tick, so the text has already changed
        // to the new second.
        loop.RunUntil([&] { return loop.Time().count() >= opened + tick.after + 0.01; }, engine::Seconds(120));
        EXPECT_EQ(text->GetText(), tick.shown);
    }
    // Available again, from a later answer, at the next filling.
    CloseStore();
    sceneContext.Resolve<AdsService>().ApplyAvailability({0.0f, true});
    OpenStore();
    // The pointer from the first opening is used again: the same item in the same place keeps its
    // component when the store is filled anew.
    EXPECT_TRUE(watch->IsInteractable());
    EXPECT_FALSE(watch->GetNode().Find("Timer")->ActiveSelf());
    EXPECT_FALSE(watch->IsTimerRunning());
}

TEST_F(Store_, EveryTabIsDrawnAtEveryScreenSizeInBothLanguages) {
    OpenLobby();
    FillStore();
    // The free tab with both items waiting: the video on its cooldown, the wheel spun today.
    sceneContext.Resolve<AdsService>().ApplyAvailability({3'725'000.0f, false});
    auto free = store.FreeItems();
    // FillStore lists the video first and the wheel second, so index 1 is the wheel.
    free[1].available = false;
    store.SetFreeItems(free);
    for (auto language : {session::LocalizationLanguage::English, session::LocalizationLanguage::Russian}) {
        settingsModel.Language().SetValue(language);
        // Language is changed while the store is closed, so the panel opens in the language being
        // drawn.
        SwitchLanguage(language);
        const std::string suffix = language == session::LocalizationLanguage::English ? "_en" : "_ru";
        OpenStore();
        for (const auto& [toggle, name] : {std::pair{"Golds", "store_gold"}, std::pair{"Crystals", "store_crystal"},
                                           std::pair{"Free", "store_free"}}) {
            TapTab(toggle);
            Screenshots(name + suffix);
        }
        CloseStore();
        // The last tap left the free tab chosen, and the store would reopen on it. Resetting to
        // gold gives both languages the same start.
        store.SetActiveTabType(StoreTabType::Gold);
    }
    // This names the last tab in the last language at one screen size, so it shows that files were
    // written; the pictures themselves are not compared.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::current_path() / "screenshots" / "store_free_ru_1024x768.png"));
}

} // namespace
} // namespace cardroom::economy::test
