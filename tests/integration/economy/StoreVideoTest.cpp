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
        std::sscanf(value, "%dx%d", &w, &h);
    }
    return {w, h};
}
std::string Language() {
    const char* value = std::getenv("CARDROOM_ECONOMY_LANGUAGE");
    return value != nullptr && *value != '\0' ? value : "English";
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
    EXPECT_EQ(run.TextOf(advert->Find("Backdrop/Countdown/Seconds")), "13");
    engine::Node* close = advert->Find("Backdrop/Close");
    EXPECT_FALSE(close->ActiveInHierarchy()) << "no close button during the countdown";
    run.backend.InjectTapOn(*close);
    run.RunFor(0.1);
    EXPECT_TRUE(advert->ActiveSelf()) << "a tap where the close button will be does nothing";
    run.Screenshot(shot + "advert_countdown");
    run.RunFor(14.0);
    ASSERT_TRUE(advert->GetComponent<HouseAdvert>()->IsCompleted());
    EXPECT_TRUE(store.IsStoreOpen().Value()) << "nothing is granted before the player closes the advert";
    run.Screenshot(shot + "advert_done");
    ASSERT_TRUE(run.Tap(advert->Find("Backdrop/Close")));

    // The server's prize: the store closes and the prize is the server's.
    ASSERT_TRUE(run.RunUntil([&] { return !store.IsStoreOpen().Value(); })) << server.Log();
    const std::optional<int> serverGold = run.ServerGold();
    ASSERT_TRUE(serverGold.has_value());
    EXPECT_EQ(*serverGold, goldBefore + 300) << "the server granted the video's gold once";
}

} // namespace
} // namespace cardroom::economy::integration
