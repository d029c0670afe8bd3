/*
 * Plays the level-up sequence in the lobby against canned server answers. Opening the lobby sends
 * checkLevelUp; AnswerLast supplies the reply, and Watch or RunFor then advances the frames while
 * pop-ups open, wait and close. For each level the level pop-up comes first and its rewards
 * second, and the next level waits for the claim. The tests compare the pop-ups seen with the
 * balances in the profile, the levels left in the model and the number of profile requests.
 */
#include "economy/levelup/LevelupModel.h"
#include "economy/offers/OffersService.h"
#include "engine/canvas/Image.h"
#include "unit/economy/EconomyLobbyFixture.h"

namespace cardroom::economy::test {
namespace {

using ui::ViewType;

class Levelups_ : public EconomyLobbyFixture {
protected:
    // Counts the requests sent so far in the test, so a test takes a reading first and compares
    // against it.
    std::size_t ProfileRefreshes() { return Requests("userUpdates").size(); }
};

TEST_F(Levelups_, TheLobbyAsksForLevelUpsOnceItsScreenOpens) {
    OpenLobby();
    const auto asked = Requests("checkLevelUp");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].value("userId", ""), USER);
}

TEST_F(Levelups_, EachLevelReachedIsShownWithItsRewardsInTurnAndTheProfileIsRefreshedOnceAfterTheLast) {
    OpenLobby();
    const std::size_t refreshesBefore = ProfileRefreshes();
    // The adjacent raw strings join into one JSON array of two levels.
    ASSERT_TRUE(
        AnswerLast("checkLevelUp",
                   R"([{"level":4,"prize":[{"type":"gold","amount":1000}]},)"
                   R"({"level":5,"prize":[{"type":"gold","amount":1250},{"type":"crystal","amount":5}]}])"));
    // Watch claims each reward pop-up about 3 s after it appears, and 30 s is enough for both
    // levels to run through.
    EXPECT_EQ(Watch(30.0), (std::vector<std::string>{"level 4", "reward Gold 1000", "level 5",
                                                     "reward Gold 1250 Crystal 5"}));
    EXPECT_FALSE(IsShown(ViewType::Popup, "LevelupPopup"));
    EXPECT_FALSE(IsShown(ViewType::Popup, "RewardPopup"));
    // Starts from the 1000 gold OpenLobby gives by default and ends at 3250. The crystals go from
    // 7 to 12.
    EXPECT_EQ(profile.Gold().Value(), 1000 + 1000 + 1250) << "each claim counted into the HUD's balance";
    EXPECT_EQ(profile.Crystal().Value(), 7 + 5);
    EXPECT_EQ(ProfileRefreshes(), refreshesBefore + 1);
    auto& model = sceneContext.Resolve<LevelupModel>();
    // The list stays in the model as an empty one; the ASSERT guards the read through the pointer
    // below.
    ASSERT_NE(model.Levelups().Value(), nullptr);
    EXPECT_TRUE(model.Levelups().Value()->empty());
}

TEST_F(Levelups_, TheNextLevelWaitsForTheClaimOfTheRewardsBefore) {
    OpenLobby();
    ASSERT_TRUE(AnswerLast("checkLevelUp", R"([{"level":4,"prize":[{"type":"gold","amount":1000}]},)"
                                           R"({"level":5,"prize":[{"type":"gold","amount":1250}]}])"));
    // A claim after 1000 s never comes within the 30 s watched, so the first reward pop-up is
    // still open at the end.
    EXPECT_EQ(Watch(30.0, 1000.0), (std::vector<std::string>{"level 4", "reward Gold 1000"}));
    EXPECT_TRUE(IsShown(ViewType::Popup, "RewardPopup"));
    // Level 4 is still in the list while its rewards are unclaimed, so both levels are counted.
    EXPECT_EQ(sceneContext.Resolve<LevelupModel>().Levelups().Value()->size(), 2u);
    EXPECT_EQ(profile.Gold().Value(), 1000) << "nothing counted before the claim";
}

// The wait starts when the show animation ends, at about 1.1 s, and so runs out at about 4.1 s.
// The checks fall at 1.5 s, 3.5 s and 6.5 s, on both sides of that moment. The empty prize keeps a
// reward out of the test.
TEST_F(Levelups_, TheLevelUpPopUpStaysForItsWaitAfterItsShowAnimation) {
    OpenLobby();
    ASSERT_TRUE(AnswerLast("checkLevelUp", R"([{"level":7,"prize":[]}])"));
    RunFor(1.5); // the show animation, about 1.1 s
    ASSERT_TRUE(IsShown(ViewType::Popup, "LevelupPopup"));
    EXPECT_EQ(TextOf(ViewType::Popup, "LevelupPopup/Level/Number"), "7");
    EXPECT_FALSE(
        Find(ViewType::Popup, "LevelupPopup/Profile/Avatar")->GetComponent<engine::RawImage>()->Enabled())
        << "no picture: the stand-in shows";
    RunFor(2.0);
    EXPECT_TRUE(IsShown(ViewType::Popup, "LevelupPopup")) << "the 3 s wait has not run out";
    RunFor(3.0);
    EXPECT_FALSE(IsShown(ViewType::Popup, "LevelupPopup"));
}

TEST_F(Levelups_, AnswersWithoutLevelUpsShowNothingAndRefreshNothing) {
    struct Case {
        const char* what;
        int status;
        const char* body;
    };
    // The object in the second case would be a valid level-up inside an array; on its own it must
    // be ignored.
    const Case cases[] = {
        {"an empty array", 200, "[]"},
        {"an object instead of an array", 200, R"({"level":4,"prize":[]})"},
        {"a malformed body", 200, "[{"},
        {"a failure", 500, ""},
    };
    OpenLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew in each pass, so requests sent when the lobby was reopened in the pass before
        // do not count.
        const std::size_t refreshesBefore = ProfileRefreshes();
        ASSERT_TRUE(AnswerLast("checkLevelUp", c.body, c.status));
        EXPECT_TRUE(Watch(2.0).empty());
        EXPECT_FALSE(IsShown(ViewType::Popup, "RewardPopup"));
        EXPECT_EQ(ProfileRefreshes(), refreshesBefore);
        // The lobby screen opened again asks again.
        windows->Open<lobby::LobbyController>();
        // Gives the reopened screen time to send its request, which the next case then answers.
        RunFor(1.0);
    }
}

} // namespace
} // namespace cardroom::economy::test

namespace cardroom::economy::test {
namespace {

// Pictures of the server's pop-ups in the lobby in both languages, written to screenshots/ in the test's
// folder: the level-up, its rewards, a notification's gift (of the offer kind) and the rate-us offer.
TEST_F(Levelups_, TheServersPopUpsAreDrawnAtEveryScreenSizeInBothLanguages) {
    OpenLobby();
    // One pass per language goes through level-up, reward, claim, notification and offer in that
    // order. Each step must clear the pop-up layer before the next, or the ASSERT on the expected
    // pop-up fails.
    for (auto language : {session::LocalizationLanguage::English, session::LocalizationLanguage::Russian}) {
        settingsModel.Language().SetValue(language);
        SwitchLanguage(language);
        const std::string suffix = language == session::LocalizationLanguage::English ? "_en" : "_ru";
        windows->Open<lobby::LobbyController>();
        RunFor(1.0);
        ASSERT_TRUE(AnswerLast("checkLevelUp", R"([{"level":12,"prize":[{"type":"gold","amount":3000},)"
                                               R"({"type":"crystal","amount":5}]}])"));
        RunFor(1.5);
        ASSERT_TRUE(IsShown(ViewType::Popup, "LevelupPopup"));
        Screenshots("levelup" + suffix);
        // Longer than the level-up pop-up's remaining animation and 3 s wait, so its rewards are
        // open by now.
        RunFor(6.0);
        ASSERT_TRUE(IsShown(ViewType::Popup, "RewardPopup"));
        Screenshots("levelup_reward" + suffix);
        Tap(ViewType::Popup, "RewardPopup/Claim");
        // Half of the 1.75 s currencies animation, to catch it midway.
        RunFor(CURRENCIES_ANIMATION_DURATION / 2);
        Screenshots("levelup_reward_claim" + suffix);
        RunFor(8.0);
        ASSERT_TRUE(AnswerLast("checkNotifications",
                               R"({"success":true,"notifications":[{"name":"offer","prize":[)"
                               R"({"type":"gold","amount":500},{"type":"silver","amount":50}]}]})"));
        RunFor(4.0);
        ASSERT_TRUE(IsShown(ViewType::Popup, "RewardPopup"));
        Screenshots("notification_offer" + suffix);
        Tap(ViewType::Popup, "RewardPopup/Claim");
        RunFor(8.0);
        // The offers check is made by hand here, so that there is a getOffers request to answer at
        // this point.
        sceneContext.Resolve<OffersService>().CheckForOffers();
        RunFrames(1);
        ASSERT_TRUE(AnswerLast("getOffers", R"({"type":1,"force":false,"version":""})"));
        RunFor(1.5);
        ASSERT_TRUE(IsShown(ViewType::Popup, "RateUsPopup"));
        Screenshots("rate_us" + suffix);
        // Leaves the layer empty for the next language.
        windows->Close(ViewType::Popup);
        RunFor(1.0);
    }
    // This is the last pop-up pictured in the last language, and the screen size is part of the
    // file name.
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::current_path() / "screenshots" / "rate_us_ru_1024x768.png"));
}

} // namespace
} // namespace cardroom::economy::test
