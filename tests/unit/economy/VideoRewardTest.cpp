/*
 * Plays the rewarded advert from the store's free tab and checks what the server's answer does to
 * the store, the reward pop-up and the ads model. A test taps the watch item, lets simulated time
 * pass, closes the advert and answers the resulting request by hand. One test hands an
 * availability answer straight to the service, and another gives the advert a template that cannot
 * be made. The video cases share one lobby, so each has to leave the store open for the next.
 */
#include <algorithm>

#include "economy/ads/AdsModel.h"
#include "economy/ads/AdsService.h"
#include "economy/ads/HouseAdvert.h"
#include "economy/store/WatchStoreItemComponent.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/World.h"
#include "shell/CommonAnimationParameters.h"
#include "unit/economy/StoreFixture.h"

namespace cardroom::economy::test {
namespace {

using ui::ViewType;

// The lobby with the reward pop-up's application bindings, the store open on its free tab.
class VideoReward_ : public StoreFixture {
protected:
    void SetUp() override {
        app.Bind<shell::CommonAnimationParameters>().FromInstance(std::make_shared<shell::CommonAnimationParameters>(1.75f));
        BindParticlesAnimator(app);
        OpenLobby();
        FillStore();
        store.SetActiveTabType(StoreTabType::Free);
        windows->Open<StoreController>();
        RunFor(1.5);
    }
    // Looks only among the roots of the world, by name. An inactive root is found too, hence the
    // separate ActiveSelf check, and the result is null while no advert exists.
    engine::Node* Advert() {
        for (const auto& root : world.Roots()) {
            if (root->Name() == "HouseAdvert") {
                return root.get();
            }
        }
        return nullptr;
    }
    // Presses the watch item and watches the advert to its end.
    void WatchTheVideo() {
        Tap(ViewType::Panel, "StorePanel/Panel/Tabs/FreeTab/Items/Store_watch/Button");
        RunFor(1.0);
        ASSERT_NE(Advert(), nullptr);
        ASSERT_TRUE(Advert()->ActiveSelf());
        RunFor(15.0);
        ASSERT_TRUE(Advert()->GetComponent<HouseAdvert>()->IsCompleted());
        engine::Node* close = Advert()->Find("Backdrop/Close");
        ASSERT_TRUE(backend.InjectTapOn(*close));
        RunFrames(3);
    }
    std::size_t Pending(const std::string& endpoint) { return Requests(endpoint).size(); }
    void AnswerLast(int status, const std::string& body) {
        // Answers the newest request whatever its endpoint, so no other request may come after the
        // wanted one. At least one must exist, as size() - 1 wraps round on an empty list.
        http->Answer(http->sent.size() - 1, status, status == 200 ? "OK" : "Conflict", body);
        RunFor(1.5);
    }
};

TEST_F(VideoReward_, TheServersAnswerToAWatchedVideoDecidesWhetherItsPopUpOpensAndWhatItShows) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        bool opens;
        // Cases that open nothing leave these out: aggregate initialization makes them false, and
        // the loop moves on before reading them.
        bool gold, silver, crystals, xp;  // the reward views shown
    };
    // Status 200 alone does not open the pop-up: a lone diamond gives it nothing to show. In the
    // first case xp is present, but its amount of 0 keeps its view hidden.
    const Case cases[] = {
        {"gold 100 and experience 0", 200, R"([{"type":"gold","amount":100},{"type":"xp","amount":0}])", true, true,
         false, false, false},
        {"silver and crystals", 200, R"([{"type":"silver","amount":40},{"type":"crystal","amount":2}])", true, false,
         true, true, false},
        {"refused during the cooldown", 409, R"({"error":"The rewarded video is not available now."})", false},
        {"nothing to show", 200, R"([{"type":"diamond","amount":5}])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = Pending("video_viewed");
        WatchTheVideo();
        ASSERT_EQ(Pending("video_viewed"), before + 1) << "reported on the next frame";
        AnswerLast(c.status, c.body);
        EXPECT_EQ(IsShown(ViewType::Popup, "RewardPopup"), c.opens);
        EXPECT_EQ(store.IsStoreOpen().Value(), !c.opens) << "the store stays when no pop-up opens";
        // The store is still open here, so the next case can tap the watch item at once; after a
        // pop-up it has to be opened again below.
        if (!c.opens) {
            continue;
        }
        RunFor(3.0);
        EXPECT_EQ(IsShown(ViewType::Popup, "RewardPopup/Rewards/Gold"), c.gold);
        EXPECT_EQ(IsShown(ViewType::Popup, "RewardPopup/Rewards/Silver"), c.silver);
        EXPECT_EQ(IsShown(ViewType::Popup, "RewardPopup/Rewards/Crystal"), c.crystals);
        EXPECT_EQ(IsShown(ViewType::Popup, "RewardPopup/Rewards/Xp"), c.xp);
        // Counted just before the claim, so that the advert's own requests stay out of the
        // difference.
        const std::size_t checks = Pending("try_view_video");
        Tap(ViewType::Popup, "RewardPopup/Claim");
        RunFor(6.0);
        EXPECT_FALSE(IsShown(ViewType::Popup, "RewardPopup"));
        EXPECT_TRUE(sceneContext.Resolve<AdsModel>().Reward().empty()) << "released, the pop-up forgets the prizes";
        EXPECT_EQ(Pending("try_view_video"), checks + 1) << "the claim asks for the new cooldown";
        windows->Open<StoreController>();
        RunFor(1.5);
    }
}

TEST_F(VideoReward_, AnAvailabilityAnswerWithoutAWatchItemChangesOnlyTheAdsModel) {
    store.Initialize({Pack("gold", "small", 5000)}, {}, {Free("wheel")});
    const auto free = store.FreeItems();
    // The answer counts in milliseconds and the model in seconds: 90'000 becomes 90.
    sceneContext.Resolve<AdsService>().ApplyAvailability({90'000.0f, false});
    auto& ads = sceneContext.Resolve<AdsModel>();
    EXPECT_FALSE(ads.Status());
    EXPECT_FLOAT_EQ(ads.RemainingSeconds(), 90.0f);
    EXPECT_EQ(store.FreeItems(), free);
}

// The advert's template is loaded with the lobby but cannot be made: pressing the watch item is a failed
// show.
class BrokenAdvert_ : public StoreFixture {};

TEST_F(BrokenAdvert_, PressingTheWatchItemIsAFailedShowAndTheStoreStaysUsable) {
    // Set before OpenLobby, which loads the template. The fixture is not built on VideoReward_
    // because that SetUp has already opened the lobby when a test body starts.
    replacedTemplates["HouseAdvert"] = "tests/fixtures/store/AdvertWithAWrongValue.json";
    OpenLobby();
    FillStore();
    store.SetActiveTabType(StoreTabType::Free);
    windows->Open<StoreController>();
    RunFor(1.5);
    // Counts over the whole history at each call, so the expected 1 also means that nothing before
    // the tap logged a failure.
    const auto failures = [this] {
        return std::count_if(analytics.History().begin(), analytics.History().end(), [](const auto& event) {
            return event.parameter == "Rewarded Ad" &&
                   event.value == reporting::AnalyticsEventLogger::Value("Fail");
        });
    };
    Tap(ViewType::Panel, "StorePanel/Panel/Tabs/FreeTab/Items/Store_watch/Button");
    RunFor(1.0);
    EXPECT_EQ(failures(), 1) << "the advert that could not be made is reported as a failed show";
    EXPECT_TRUE(store.IsStoreOpen().Value());
    EXPECT_TRUE(IsShown(ViewType::Panel, "StorePanel/Panel/Tabs/FreeTab/Items/Store_watch/Button"));
    Tap(ViewType::Panel, "StorePanel/Panel/Toggles/Golds");
    RunFor(1.0);
    EXPECT_EQ(ShownTab(), StoreTabType::Gold) << "the store still answers";
}

} // namespace
} // namespace cardroom::economy::test
