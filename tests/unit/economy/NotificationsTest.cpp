/*
 * Checks the gifts a server notification brings: the request sent when the lobby opens, the reward
 * pop-ups shown one after another, and the balances after each claim. The answers are given by
 * hand through AnswerLast, and Watch plays the frames, claims the rewards and records what
 * appeared. The last test answers the level-up check as well, since both kinds of pop-up use the
 * same layer and must take turns on it.
 */
#include "economy/notifications/NotificationsModel.h"
#include "unit/economy/EconomyLobbyFixture.h"

namespace cardroom::economy::test {
namespace {

using ui::ViewType;

class Notifications_ : public EconomyLobbyFixture {
protected:
    std::size_t ProfileRefreshes() { return Requests("userUpdates").size(); }
    NotificationsModel& Model() { return sceneContext.Resolve<NotificationsModel>(); }
};

TEST_F(Notifications_, TheLobbyAsksForNotificationsBeforeLevelUpsOnceItsScreenOpens) {
    OpenLobby();
    std::vector<std::string> asked;
    // Goes through the requests in the order they were sent and keeps the last part of the path
    // for these two endpoints, so a wrong order or a repeated request fails the comparison.
    for (const auto& pending : http->sent) {
        const std::string& url = pending.request.url;
        if (url.find("checkNotifications") != std::string::npos ||
            url.find("checkLevelUp") != std::string::npos) {
            asked.push_back(url.substr(url.rfind('/') + 1));
        }
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"checkNotifications", "checkLevelUp"}));
    const auto body = Requests("checkNotifications").front();
    EXPECT_EQ(body.value("userId", ""), USER);
    EXPECT_EQ(body.value("platform", ""), "ios") << "the desktop is not Android";
}

TEST_F(Notifications_, ThreeNotificationsAreShownOneAfterTheOtherAndEachClaimCountsItsGifts) {
    OpenLobby();
    const std::size_t refreshesBefore = ProfileRefreshes();
    ASSERT_TRUE(AnswerLast(
        "checkNotifications",
        R"({"success":true,"notifications":[)"
        R"({"name":"registration","prize":[{"type":"gold","amount":1000},{"type":"crystal","amount":5}]},)"
        R"({"name":"adminGift","prize":[{"type":"silver","amount":40}]},)"
        R"({"name":"offer","prize":[{"type":"gold","amount":300},{"type":"xp","amount":20}]}]})"));
    // The flag is reset as each pop-up opens (the first finds it unset) and set as it is released.
    std::vector<bool> flags;
    // The callback writes to flags by reference. As flags is declared first, it is destroyed after
    // the subscription.
    engine::Subscription watch =
        Model().FinishedShowingReward().Subscribe([&flags](bool finished) { flags.push_back(finished); });
    // Each of the three pop-ups is claimed about 3 s after it opens, and 40 s leaves room for all
    // of them.
    EXPECT_EQ(Watch(40.0), (std::vector<std::string>{"reward Gold 1000 Crystal 5", "reward Silver 40",
                                                     "reward Gold 300 Xp 20"}));
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false, true, false, true}));
    // The balances start at 1000 gold, 100 silver, 7 crystals and 50 xp and end at 2300, 140, 12
    // and 70.
    EXPECT_EQ(profile.Gold().Value(), 1000 + 1000 + 300);
    EXPECT_EQ(profile.Silver().Value(), 100 + 40);
    EXPECT_EQ(profile.Crystal().Value(), 7 + 5);
    EXPECT_EQ(profile.Xp().Value(), 50 + 20);
    EXPECT_TRUE(Model().Notifications().Value()->empty());
    // The server granted the gifts when it answered: the profile is fetched again after the last one.
    EXPECT_EQ(ProfileRefreshes(), refreshesBefore + 1);
}

TEST_F(Notifications_, AnswersWithoutNotificationsShowNothing) {
    struct Case {
        const char* what;
        int status;
        const char* body;
    };
    // In the second case the list holds a proper gift, but success is false, so it must not be
    // shown.
    const Case cases[] = {
        {"no notifications", 200, R"({"success":true,"notifications":[]})"},
        {"success false", 200,
         R"({"success":false,"notifications":[{"name":"adminGift","prize":[{"type":"gold","amount":5}]}]})"},
        {"a failure", 500, ""},
        {"a malformed body", 200, "{"},
    };
    OpenLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t refreshesBefore = ProfileRefreshes();
        ASSERT_TRUE(AnswerLast("checkNotifications", c.body, c.status));
        EXPECT_TRUE(Watch(2.0).empty());
        EXPECT_EQ(ProfileRefreshes(), refreshesBefore);
        // The 5 gold of the unsuccessful answer must not reach the balance.
        EXPECT_EQ(profile.Gold().Value(), 1000);
    }
}

TEST_F(Notifications_, NotificationsAndLevelUpsShareThePopUpLayerOneAtATime) {
    OpenLobby();
    ASSERT_TRUE(AnswerLast(
        "checkNotifications",
        R"({"success":true,"notifications":[{"name":"registration","prize":[{"type":"gold","amount":1000}]}]})"));
    // Given right after the notification's answer, while its reward is still to be claimed. The
    // level-up therefore has to wait until that pop-up is gone, and its own reward comes after it.
    ASSERT_TRUE(AnswerLast("checkLevelUp", R"([{"level":4,"prize":[{"type":"gold","amount":500}]}])"));
    EXPECT_EQ(Watch(30.0), (std::vector<std::string>{"reward Gold 1000", "level 4", "reward Gold 500"}));
    // Watch counts the level-up, reward and rate-us pop-ups in each frame, so even a one-frame
    // overlap would raise this to 2.
    EXPECT_EQ(maxShownAtOnce, 1);
    EXPECT_EQ(profile.Gold().Value(), 1000 + 1000 + 500);
}

} // namespace
} // namespace cardroom::economy::test
