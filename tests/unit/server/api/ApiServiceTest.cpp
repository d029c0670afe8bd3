/*
 * Sends requests through the router and checks both the JSON that the client reads and the
 * balances left in the store. Each test builds its own Api, so no user, balance or clock carries
 * over to the next. A sign-in comes first, since the later calls need its token and a matching
 * user id in the body. Answer expects status 200, so refusals signalled by status go through Post.
 * Time passes only when a test moves nowMs.
 */
#include "unit/server/api/ApiHarness.h"

#include <gtest/gtest.h>

using namespace cardroom::server;
using gametest::Api;
using nlohmann::json;

TEST(ApiService, ANewUserGetsStartingCurrenciesAndTheSameIdentitySignsInAgainAsTheSameUser) {
    Api api;
    auto first =
        api.Answer("auth/fb", {{"uid", "42"}, {"zone", "fb"}, {"access_token", "a"}, {"name", "Ann"}}, "");
    EXPECT_TRUE(first["isNewUser"].get<bool>());
    EXPECT_EQ(first["playerCurrency"]["gold"], 10'000);
    EXPECT_EQ(first["playerLevel"]["level"], 1);
    EXPECT_EQ(first["playerLevel"]["edge"], 100);
    EXPECT_EQ(first["settings"]["vibartion"], true);
    EXPECT_EQ(first["wheelData"]["data"].size(), 12u);
    EXPECT_FALSE(first["jwt"].get<std::string>().empty());

    // The endpoint and access token differ from the first sign-in, yet the same uid and zone find
    // the same user. No name is sent, so the stored "Ann" must survive.
    auto again = api.Answer("auth/dev", {{"uid", "42"}, {"zone", "fb"}, {"access_token", "b"}}, "");
    EXPECT_FALSE(again["isNewUser"].get<bool>());
    EXPECT_EQ(again["userId"], first["userId"]);
    EXPECT_EQ(again["name"], "Ann");

    // Without a provider user id the token identifies the player.
    auto apple =
        api.Answer("auth/dev", {{"uid", nullptr}, {"zone", "apple"}, {"access_token", "id-token"}}, "");
    auto apple2 =
        api.Answer("auth/dev", {{"uid", nullptr}, {"zone", "apple"}, {"access_token", "id-token"}}, "");
    EXPECT_EQ(apple["userId"], apple2["userId"]);
    EXPECT_NE(apple["userId"], first["userId"]);
    // With neither a uid nor an access token there is nothing to identify the player by.
    EXPECT_EQ(api.Post("auth/fb", {{"zone", "fb"}}).status, 400);
}

TEST(ApiService, ABodyThatNamesAnotherUserIsRefused) {
    Api api;
    auto [token, user] = api.SignIn("u1");
    auto [otherToken, other] = api.SignIn("u2");
    EXPECT_EQ(api.Post("checkLevelUp", {{"userId", other}}, token).status, 403);
    // The ownership check also covers requests that carry the user's id as "uid" instead of
    // "userId".
    EXPECT_EQ(api.Post("config/getRooms", {{"uid", other}, {"zone", "dev"}}, token).status, 403);
    EXPECT_EQ(api.Post("checkLevelUp", {{"userId", user}}).status, 401) << "no token";
    // The userId matches the bearer token here; the refusal comes from the jwt inside the body,
    // which belongs to the other user.
    EXPECT_EQ(api.Post("userUpdates", {{"userId", user}, {"jwt", otherToken}}, token).status, 403);
}

TEST(ApiService, RoomsStoreAndSettingsAnswerWhatTheClientReads) {
    Api api;
    auto [token, user] = api.SignIn("u1");
    auto rooms = api.Answer("config/getRooms", {{"uid", user}, {"zone", "dev"}}, token);
    EXPECT_EQ(rooms["Small"]["amount"], 100);
    EXPECT_EQ(rooms["Medium"]["minLevel"], 3);
    EXPECT_LT(rooms["Small"]["amount"].get<int>(), rooms["Big"]["amount"].get<int>());
    EXPECT_EQ(rooms["Bonus"]["currency"], "silver");

    auto store = api.Answer("config/getStoreItems", {{"userId", user}, {"platform", "ios"}}, token);
    EXPECT_EQ(store["gold"].size(), 3u);
    EXPECT_EQ(store["crystal"].size(), 3u);
    EXPECT_EQ(store["gold"][0]["packSize"], "small");
    EXPECT_FALSE(store["gold"][0]["localizedPrice"].get<std::string>().empty());
    ASSERT_EQ(store["free"].size(), 2u);
    EXPECT_EQ(store["free"][0]["type"], "watch");
    EXPECT_EQ(store["free"][1]["type"], "soon");

    api.Answer("updateSettings", {{"userId", user}, {"setting", "language"}, {"value", "ru"}}, token);
    api.Answer("updateSettings", {{"userId", user}, {"setting", "vibration"}, {"value", false}}, token);
    // A setting's value must have the right type: text is accepted for language but refused for
    // music.
    EXPECT_EQ(
        api.Post("updateSettings", {{"userId", user}, {"setting", "music"}, {"value", "loud"}}, token).status,
        400);
    // Signing in again with the uid and zone that SignIn used loads the same user, which shows
    // that the settings were stored. The setting is written as "vibration" and read back as
    // "vibartion", so both spellings are part of the checked format.
    auto signedIn = api.Answer("auth/fb", {{"uid", "u1"}, {"zone", "fb"}, {"access_token", "x"}}, "");
    EXPECT_EQ(signedIn["settings"]["language"], "ru");
    EXPECT_EQ(signedIn["settings"]["vibartion"], false);
}

TEST(ApiService, TheRegistrationGiftAndLevelUpsAreEachGivenOnce) {
    Api api;
    auto [token, user] = api.SignIn("u1");
    auto notes = api.Answer("checkNotifications", {{"userId", user}, {"platform", "ios"}}, token);
    ASSERT_EQ(notes["notifications"].size(), 1u);
    EXPECT_EQ(notes["notifications"][0]["name"], "registration");
    EXPECT_EQ(api.Answer("checkNotifications", {{"userId", user}}, token)["notifications"].size(), 0u);
    // Fetching the notification is what pays the gift: 10'000 at the start plus 1'000. The second,
    // empty fetch adds nothing.
    EXPECT_EQ(api.store.Balance(user).gold, 11'000);

    // Level 1 takes 100 points and level 2 takes 150, so 260 points raise the user two levels and
    // leave 10 towards the 200 that level 3 needs.
    EXPECT_EQ(api.economy.AddExperience(user, 100 + 150 + 10), 2);
    auto levels = api.Answer("checkLevelUp", {{"userId", user}}, token);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]["level"], 2);
    EXPECT_EQ(levels[1]["level"], 3);
    EXPECT_EQ(levels[0]["prize"][0]["type"], "gold");
    EXPECT_EQ(api.Answer("checkLevelUp", {{"userId", user}}, token).size(), 0u);
    // The two level prizes, 500 and 750, are paid once although checkLevelUp was called twice.
    EXPECT_EQ(api.store.Balance(user).gold, 11'000 + 500 + 750);
    auto updates = api.Answer("userUpdates", {{"userId", user}, {"jwt", token}}, token);
    EXPECT_EQ(updates["level"], 3);
    EXPECT_EQ(updates["xp"], 10);
    EXPECT_EQ(updates["edge"], 200);
    EXPECT_EQ(updates["gold"], 12'250);
}

TEST(ApiService, TheWheelGrantsItsWinningSectorOncePerDay) {
    Api api;
    auto [token, user] = api.SignIn("u1");
    auto wheel = api.Answer("wheel/data", {{"userId", user}}, token);
    ASSERT_TRUE(wheel["allowed"].get<bool>());
    const int segment = wheel["segment"];
    // Asking again must not redraw, because the client shows this segment before wheel/rolled pays
    // it.
    EXPECT_EQ(api.Answer("wheel/data", {{"userId", user}}, token)["segment"], segment)
        << "fixed before the spin";
    const auto sector = wheel["data"][segment];
    const auto before = api.store.Balance(user).gold;
    api.Answer("wheel/rolled", {{"userId", user}}, token);
    EXPECT_EQ(api.Post("wheel/rolled", {{"userId", user}}, token).status, 409);
    // The draw may land on any sector. A gold sector carries its amount as text; for another type
    // the gold balance must stay as it was, so the check holds either way.
    const auto expected = sector["type"] == "gold" ? std::stoi(sector["text"].get<std::string>()) : 0;
    EXPECT_EQ(api.store.Balance(user).gold, before + expected);
    EXPECT_FALSE(api.Answer("wheel/data", {{"userId", user}}, token)["allowed"].get<bool>());
    // The wheel goes by UTC calendar day, and adding 24 hours lands in the next one whatever the
    // starting time.
    api.nowMs += 24LL * 3600 * 1000;
    EXPECT_TRUE(api.Answer("wheel/data", {{"userId", user}}, token)["allowed"].get<bool>());
}

TEST(ApiService, AVideoPaysOncePerCooldownMeasuredByTheServer) {
    Api api;
    auto [token, user] = api.SignIn("u1");
    EXPECT_TRUE(api.Answer("try_view_video", {{"userId", user}}, token)["status"].get<bool>());
    auto prizes = api.Answer("video_viewed", {{"userId", user}}, token);
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_EQ(prizes[0]["amount"], 300);
    // The clock has not moved since the paid viewing, so the whole cooldown of 300'000 ms is still
    // left, as the wait below confirms.
    EXPECT_EQ(api.Post("video_viewed", {{"userId", user}}, token).status, 409)
        << "the same viewing pays once";
    auto wait = api.Answer("try_view_video", {{"userId", user}}, token);
    EXPECT_FALSE(wait["status"].get<bool>());
    EXPECT_FLOAT_EQ(wait["ms"].get<float>(), 300'000.0f);
    api.nowMs += 300'000;
    EXPECT_TRUE(api.Answer("try_view_video", {{"userId", user}}, token)["status"].get<bool>());
    // One prize of 300 on top of 10'000: neither the refused claim nor asking try_view_video pays
    // anything.
    EXPECT_EQ(api.store.Balance(user).gold, 10'300);
}

TEST(ApiService, TheRateUsOfferComesOnceAfterAFewGames) {
    Api api;
    auto [token, user] = api.SignIn("u1");
    const json offer = {{"userId", user}, {"screen", "lobby"}, {"action", "afterGame"}, {"type", "offer"}};
    EXPECT_EQ(api.Answer("getOffers", offer, token)["type"], 0);
    api.store.AddStatistics(user, {2, 1, 0, 0});
    json launch = offer;
    // Even with enough games played, afterLaunch gets no offer, and asking does not use it up: the
    // afterGame request that follows still receives it, once.
    launch["action"] = "afterLaunch";
    EXPECT_EQ(api.Answer("getOffers", launch, token)["type"], 0);
    EXPECT_EQ(api.Answer("getOffers", offer, token)["type"], 1);
    EXPECT_EQ(api.Answer("getOffers", offer, token)["type"], 0);
    EXPECT_TRUE(api.Answer("rateUs", {{"userId", user}, {"state", 5}}, token)["status"].get<bool>());
    // A state outside the accepted range is reported by a false status in the body, while the HTTP
    // status stays 200.
    EXPECT_FALSE(api.Answer("rateUs", {{"userId", user}, {"state", 9}}, token)["status"].get<bool>());
}

TEST(ApiService, TheDebugSetterNeedsTheSecret) {
    Api api;
    auto [token, user] = api.SignIn("u1");
    const json body = {{"userId", user}, {"type", "gold"}, {"value", 0}};
    EXPECT_NE(api.Post("customDataSet", body, token, false).status, 200);
    // The balance is read as well as the status, to show that the refused request changed nothing.
    EXPECT_EQ(api.store.Balance(user).gold, 10'000);
    EXPECT_TRUE(api.Answer("customDataSet", body, token, true)["success"].get<bool>());
    // The value sent is 0, yet the balance goes from 10'000 to 20'000, so value is not the new
    // balance for this type.
    EXPECT_EQ(api.store.Balance(user).gold, 20'000);
    // With the secret present, an unknown type is answered with 200 and success false, not with an
    // error status.
    EXPECT_FALSE(api.Answer("customDataSet", {{"userId", user}, {"type", "other"}, {"value", 0}}, token,
                            true)["success"]
                     .get<bool>());
}
