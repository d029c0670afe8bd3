/*
 * Plays a new player through the store by taps: open it, switch its tabs, watch the advert from
 * the free tab, claim the prize, then open the store again and find the video on cooldown. The
 * steps form one chain: the balance read at the start is the baseline for the checks after the
 * claim, and the watch item found on the first visit is read again on the second. Gold is compared
 * in three places: the profile model, the HUD's text and the server's own answer.
 */
#include "EconomyClient.h"

#include "economy/ads/AdsModel.h"
#include "economy/ads/HouseAdvert.h"
#include "economy/store/StoreModel.h"
#include "economy/store/StorePanel.h"
#include "economy/store/WatchStoreItemComponent.h"

namespace cardroom::economy::integration {
namespace {

using ui::ViewType;

// The screen and language of a run: 1920x1080 in English unless CARDROOM_ECONOMY_SCREEN ("1024x768") and
// CARDROOM_ECONOMY_LANGUAGE ("Russian") say otherwise (for the screenshots).
glm::ivec2 Screen() {
    const char* value = std::getenv("CARDROOM_ECONOMY_SCREEN");
    int w = 1920, h = 1080;
    if (value != nullptr) {
        // A number that does not parse leaves its default in place, so "1024" alone gives
        // 1024x1080 and a text without numbers gives 1920x1080.
        std::sscanf(value, "%dx%d", &w, &h);
    }
    return {w, h};
}
std::string Language() {
    const char* value = std::getenv("CARDROOM_ECONOMY_LANGUAGE");
    // An empty variable counts as unset, so the sign-in is not handed an empty language name.
    return value != nullptr && *value != '\0' ? value : "English";
}

// The HUD's way of writing an amount: groups of three digits.
std::string FormatGold(int amount) {
    std::string digits = std::to_string(amount);
    // Works from the right, so an inserted space does not shift the places still to come: 1234567
    // gets a space at 4, then at 1, and becomes "1 234 567". With three digits the loop starts at
    // 0 and does not run, so 500 has no leading space.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), " ");
    }
    return digits;
}

TEST_F(EconomyAgainstTheLocalServer, ThePlayerOpensTheStoreWatchesTheVideoToItsEndAndTheServerGrantsItsPrize) {
    EconomyClient run(server, data.Path(), Screen());
    const std::string language = Language();
    ASSERT_TRUE(run.SignInToLobby(language)) << "scene " << run.application->Scenes().ActiveSceneName() << "\n"
                                             << server.Log();
    auto& store = run.App().Resolve<IStoreModel>();
    auto& profile = run.App().Resolve<session::IProfileModel>();
    const int goldBefore = profile.Gold().Value();
    const std::string shot = language == "English" ? "en_" : "ru_";

    // The HUD's store button opens the panel on the gold tab, its items in the server's order.
    ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Hud, "Hud/Bar/Store")));
    ASSERT_TRUE(run.RunUntil([&] { return store.IsStoreOpen().Value(); }));
    run.RunFor(1.0);
    auto* panel = run.Lobby(ViewType::Panel, "StorePanel")->GetComponent<StorePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(store.ActiveTabType(), StoreTabType::Gold);
    // Stops the test when the counts differ, because the loop below uses one index for both lists.
    ASSERT_EQ(panel->GoldsTab().ItemsCount(), store.GoldItems().size());
    for (std::size_t i = 0; i < store.GoldItems().size(); ++i) {
        EXPECT_EQ(panel->GoldsTab().ComponentAt(i)->ProductId(), store.GoldItems()[i].productId);
    }
    run.Screenshot(shot + "store_gold");

    ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Panel, "StorePanel/Panel/Toggles/Crystals")));
    run.RunFor(1.0);
    EXPECT_EQ(store.ActiveTabType(), StoreTabType::Crystal);
    run.Screenshot(shot + "store_crystal");
    ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Panel, "StorePanel/Panel/Toggles/Free")));
    run.RunFor(1.0);
    EXPECT_EQ(store.ActiveTabType(), StoreTabType::Free);
    run.Screenshot(shot + "store_free");

    // The watch item plays the game's own advert; it cannot be closed before its countdown has run out.
    WatchStoreItemComponent* watch = nullptr;
    // The tab mixes item types, so the cast picks out the video by its type and not by its place
    // in the list.
    for (std::size_t i = 0; i < panel->FreeTab().ItemsCount(); ++i) {
        if (auto* found = dynamic_cast<WatchStoreItemComponent*>(panel->FreeTab().ComponentAt(i))) {
            watch = found;
        }
    }
    ASSERT_NE(watch, nullptr) << "the free tab holds the video";
    ASSERT_TRUE(watch->IsInteractable()) << "a new player may watch at once";
    ASSERT_TRUE(run.Tap(watch->GetNode().Find("Button")));
    ASSERT_TRUE(run.RunUntil([&] { return run.Root("HouseAdvert") != nullptr; }));
    run.RunFor(2.0);
    engine::Node* advert = run.Root("HouseAdvert");
    // With 13 seconds left here, the further 14.1 seconds run below are enough to outlast the
    // countdown.
    EXPECT_EQ(run.TextOf(advert->Find("Backdrop/Countdown/Seconds")), "13");
    engine::Node* close = advert->Find("Backdrop/Close");
    EXPECT_FALSE(close->ActiveInHierarchy()) << "no close button during the countdown";
    // The tap's result is not checked; what counts is that the advert is still active a moment
    // later.
    run.backend.InjectTapOn(*close);
    run.RunFor(0.1);
    EXPECT_TRUE(advert->ActiveSelf()) << "a tap where the close button will be does nothing";
    run.Screenshot(shot + "advert_countdown");
    run.RunFor(14.0);
    ASSERT_TRUE(advert->GetComponent<HouseAdvert>()->IsCompleted());
    EXPECT_TRUE(store.IsStoreOpen().Value()) << "nothing is granted before the player closes the advert";
    run.Screenshot(shot + "advert_done");
    ASSERT_TRUE(run.Tap(advert->Find("Backdrop/Close")));
    // Reads the node after the advert has closed, so this relies on closing to deactivate the node
    // and not to destroy it.
    EXPECT_FALSE(advert->ActiveSelf());

    // The server's prize in its pop-up; the claim flies it to the HUD, whose counter ends on the server's
    // balance.
    ASSERT_TRUE(run.RunUntil([&] { return run.Lobby(ViewType::Popup, "RewardPopup/Claim") != nullptr; }))
        << server.Log();
    EXPECT_FALSE(store.IsStoreOpen().Value()) << "the store closed for the pop-up";
    run.RunFor(3.0);
    EXPECT_EQ(run.TextOf(run.Lobby(ViewType::Popup, "RewardPopup/Rewards/Gold/Value")), "300");
    EXPECT_EQ(run.Lobby(ViewType::Popup, "RewardPopup/Rewards/Silver"), nullptr);
    run.Screenshot(shot + "video_reward");
    EXPECT_EQ(profile.Gold().Value(), goldBefore) << "nothing reaches the HUD before the claim";
    ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Popup, "RewardPopup/Claim")));
    // The wait has to end while the counter is still moving: both checks below are strict, so a
    // flight that has not begun or has already finished fails them. A change to the flight's
    // timing needs a change here too.
    run.RunFor(0.6);
    const int midway = profile.Gold().Value();
    EXPECT_GT(midway, goldBefore);
    EXPECT_LT(midway, goldBefore + 300) << "the counter counts up while the particles fly";
    run.Screenshot(shot + "video_reward_flight");
    ASSERT_TRUE(run.RunUntil([&] { return run.Lobby(ViewType::Popup, "RewardPopup") == nullptr; }));
    run.RunFor(1.0);
    // The HUD's text is read before the server is asked, so it shows what the claim alone brought
    // the counter to.
    const std::string hudGold = run.HudGold();
    const std::optional<int> serverGold = run.ServerGold();
    ASSERT_TRUE(serverGold.has_value());
    // An exact sum, so a prize granted twice would show up as 600 more and fail.
    EXPECT_EQ(*serverGold, goldBefore + 300) << "the server granted the video's gold once";
    EXPECT_EQ(profile.Gold().Value(), *serverGold);
    EXPECT_EQ(hudGold, FormatGold(*serverGold)) << "the HUD's counter shows the server's balance";
    run.RunFor(1.0);

    // The claim asked for the cooldown: the watch item counts it down at the next opening.
    ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Hud, "Hud/Bar/Store")));
    ASSERT_TRUE(run.RunUntil([&] { return store.IsStoreOpen().Value(); }));
    run.RunFor(1.5);
    EXPECT_EQ(store.ActiveTabType(), StoreTabType::Free) << "the store opens on the tab chosen last";
    // This is the component found at the first opening, so the store has to keep its items when it
    // closes and opens again.
    EXPECT_FALSE(watch->IsInteractable());
    const std::string left = run.TextOf(watch->GetNode().Find("Timer/Time"));
    // Leaves two seconds of play below the full five minutes; a longer wait before this line would
    // need later times in the list.
    EXPECT_TRUE(left == "00:04:59" || left == "00:05:00" || left == "00:04:58") << left;
    run.Screenshot(shot + "store_free_cooldown");
}

} // namespace
} // namespace cardroom::economy::integration
