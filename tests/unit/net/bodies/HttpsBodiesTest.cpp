#include "net/requests/AuthenticateRequestBody.h"
#include "net/requests/ChangeSettingRequestBody.h"
#include "net/requests/CheckLevelupRequestBody.h"
#include "net/requests/CheckNotificationsRequestBody.h"
#include "net/requests/CustomDataSetRequestBody.h"
#include "net/requests/GetOffersRequestBody.h"
#include "net/requests/GetRoomsRequestBody.h"
#include "net/requests/GetWheelDataRequestBody.h"
#include "net/requests/RateUsRequestBody.h"
#include "net/requests/StoreRequestBody.h"
#include "net/requests/TryViewVideoRequestBody.h"
#include "net/requests/UpdateUserRequestBody.h"
#include "net/requests/VideoViewedRequestBody.h"
#include "net/requests/WheelRolledRequestBody.h"
#include "net/responses/AuthenticateResponseBody.h"
#include "net/responses/ChangeSettingResponseBody.h"
#include "net/responses/CheckLevelupResponseBody.h"
#include "net/responses/CheckNotificationsResponseBody.h"
#include "net/responses/CustomDataSetResponseBody.h"
#include "net/responses/GetOffersResponseBody.h"
#include "net/responses/GetRoomsResponseBody.h"
#include "net/responses/RateUsResponseBody.h"
#include "net/responses/StoreItemsResponseBody.h"
#include "net/responses/TryViewVideoResponseBody.h"
#include "net/responses/UpdateUserResponseBody.h"
#include "net/responses/VideoViewedResponseBody.h"
#include "net/responses/WheelDataResponseBody.h"
#include "net/responses/WheelRolledResponseBody.h"
#include "unit/net/WireFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace cardroom::net {
namespace {

using engine::json::Dump;
using engine::json::Parse;
using tests::WireFixture;

const std::string UserId = "u-1001";

log::DeviceInfo Phone(std::string version, std::string type, std::string model) {
    log::DeviceInfo device;
    device.version = std::move(version);
    device.type = std::move(type);
    device.model = std::move(model);
    device.gameVersion = "1.4.2";
    return device;
}

struct EncodingCase {
    std::string fixture;
    std::function<std::string()> encode;
};

TEST(HttpsRequestBodies, EveryBodyEncodesToItsFixtureByteForByteWithEveryFieldInOrderAndNulls) {
    const std::vector<EncodingCase> cases = {
        {"requests/AuthenticateRequestBody.json",
         [] {
             AuthenticateRequestBody body;
             body.uid = "1029384756";
             body.zone = "fb";
             body.device = Phone("Android OS 13 / API-33", "android", "Pixel 7");
             body.accessToken = "EAAGm0PX4ZCpsBA-provider-token";
             body.name = "Иван Петров";
             body.avatarUrl = "https://graph.example/1029384756/picture";
             return Dump(body);
         }},
        {"requests/AuthenticateRequestBody.unset.json",
         [] {
             AuthenticateRequestBody body;
             body.uid = "000412.9f1c.0315";
             body.zone = "apple";
             body.device = Phone("iOS 17.2", "ios", "iPhone15,2");
             body.accessToken = "apple-identity-token";
             return Dump(body);
         }},
        {"requests/GetRoomsRequestBody.json", [] { return Dump(GetRoomsRequestBody{UserId}); }},
        {"requests/ChangeSettingRequestBody.bool.json",
         [] {
             return Dump(ChangeSettingRequestBody<bool>{UserId, "vibration", true});
         }},
        {"requests/ChangeSettingRequestBody.language.json",
         [] {
             return Dump(ChangeSettingRequestBody<std::string>{UserId, "language", "ru"});
         }},
        {"requests/UpdateUserRequestBody.json",
         [] {
             return Dump(
                 UpdateUserRequestBody{UserId, "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1LTEwMDEifQ.c2lnbmF0dXJl"});
         }},
        {"requests/StoreRequestBody.json",
         [] {
             return Dump(StoreRequestBody{UserId, "ios"});
         }},
        {"requests/CheckLevelupRequestBody.json", [] { return Dump(CheckLevelupRequestBody{UserId}); }},
        {"requests/CheckNotificationsRequestBody.json",
         [] {
             return Dump(CheckNotificationsRequestBody{UserId, "android"});
         }},
        {"requests/GetWheelDataRequestBody.json", [] { return Dump(GetWheelDataRequestBody{UserId}); }},
        {"requests/WheelRolledRequestBody.json", [] { return Dump(WheelRolledRequestBody{UserId}); }},
        {"requests/TryViewVideoRequestBody.json", [] { return Dump(TryViewVideoRequestBody{UserId}); }},
        {"requests/VideoViewedRequestBody.json", [] { return Dump(VideoViewedRequestBody{UserId}); }},
        {"requests/GetOffersRequestBody.json",
         [] {
             GetOffersRequestBody body;
             body.userId = UserId;
             body.action = "afterGame";
             body.result = "win";
             body.platform = "ios";
             body.version = "1.4.2";
             return Dump(body);
         }},
        {"requests/GetOffersRequestBody.noResult.json",
         [] {
             GetOffersRequestBody body;
             body.userId = UserId;
             body.action = "afterLaunch";
             body.platform = "ios";
             body.version = "1.4.2";
             return Dump(body);
         }},
        {"requests/RateUsRequestBody.json",
         [] {
             return Dump(RateUsRequestBody{UserId, 4});
         }},
        {"requests/CustomDataSetRequestBody.json",
         [] {
             return Dump(CustomDataSetRequestBody{UserId, "gold", 5000});
         }},
        {"requests/CustomDataSetRequestBody.unset.json", [] { return Dump(CustomDataSetRequestBody{}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        EXPECT_EQ(c.encode(), WireFixture(c.fixture));
    }
}

TEST(HttpsRequestBodies, TheSignInTextNamesEverythingButTheProviderToken) {
    AuthenticateRequestBody body;
    body.uid = "1029384756";
    body.zone = "fb";
    body.device = Phone("Android OS 13", "android", "Pixel 7");
    body.accessToken = "EAAGm0PX4ZCpsBA-provider-token";
    body.avatarUrl = "https://graph.example/p";
    EXPECT_EQ(body.ToString(),
              "UserId: 1029384756, Zone: fb, Device: Version: Android OS 13, Type: android, Model: "
              "Pixel 7, GameVersion: 1.4.2, AccessToken: ***, AvatarUrl: https://graph.example/p");
    EXPECT_EQ(CustomDataSetRequestBody({UserId, "setWheel", 1}).ToString(), "u-1001, setWheel, 1");
}

TEST(HttpsAnswerBodies, TheSignInAnswerDecodesEveryNestedRecordAndIgnoresUnknownKeys) {
    auto answer = Parse<AuthenticateResponseBody>(WireFixture("responses/AuthenticateResponseBody.json"));
    ASSERT_TRUE(answer) << answer.error();
    const auto& a = answer.value();
    EXPECT_EQ(a.jwt, "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1LTEwMDEifQ.c2lnbmF0dXJl");
    EXPECT_EQ(a.userId, "u-1001");
    EXPECT_EQ(a.name, "Иван Петров");
    EXPECT_EQ(a.socialAvatarUrl, "https://graph.example/1029384756/picture");
    EXPECT_FALSE(a.gender.has_value());
    EXPECT_EQ(a.lastLogin.ToIso8601(), "2026-12-20T18:04:05.1230000+00:00");
    ASSERT_TRUE(a.playerCurrency.has_value());
    EXPECT_EQ(*a.playerCurrency, PlayerCurrency(12, 15400, 320));
    EXPECT_EQ(a.playerStatistics.wins, 41);
    EXPECT_EQ(a.playerStatistics.loses, 30);
    EXPECT_EQ(a.playerStatistics.outs, 3);
    EXPECT_EQ(a.playerStatistics.draws, 6);
    EXPECT_FLOAT_EQ(a.playerStatistics.winRate.value_or(-1), 0.5125f);
    EXPECT_EQ(a.playerLevel, PlayerLevel(7, 1350, 2000));
    ASSERT_EQ(a.bonuses.size(), 1u);
    EXPECT_EQ(a.bonuses[0], Bonus("dailyLogin", Prize("silver", 50)));
    EXPECT_TRUE(a.wheelData.allowed);
    EXPECT_EQ(a.wheelData.segment, 3);
    ASSERT_EQ(a.wheelData.segmentData.size(), 2u);
    EXPECT_EQ(a.wheelData.segmentData[1].text, "10%");
    EXPECT_EQ(a.wheelData.segmentData[0].date, 1766253845123LL);
    EXPECT_EQ(a.ToString(), "Sound: True, Music: False, Vibration: True, Messages: True, Language: ru");
    EXPECT_FALSE(a.isNewUser);
}

TEST(HttpsAnswerBodies, ANewUsersAnswerWithoutCurrencyWithNullWinRateAndTheCorrectlySpelledVibrationKey) {
    auto answer =
        Parse<AuthenticateResponseBody>(WireFixture("responses/AuthenticateResponseBody.newUser.json"));
    ASSERT_TRUE(answer) << answer.error();
    const auto& a = answer.value();
    EXPECT_FALSE(a.playerCurrency.has_value());
    EXPECT_FALSE(a.playerStatistics.winRate.has_value());
    EXPECT_EQ(a.gender, std::optional<std::string>("male"));
    // The server spells the switch "vibartion"; "vibration" is not it.
    EXPECT_FALSE(a.settings.vibration);
    EXPECT_TRUE(a.settings.sound);
    EXPECT_EQ(a.settings.language, "en");
    EXPECT_EQ(a.lastLogin.offset, std::chrono::minutes(180));
    EXPECT_TRUE(a.isNewUser);
}

TEST(HttpsAnswerBodies, TheRoomCatalogueReadsCapitalisedKeysAndLeavesAMissingRoomEmpty) {
    auto full = Parse<GetRoomsResponseBody>(WireFixture("responses/GetRoomsResponseBody.json"));
    ASSERT_TRUE(full) << full.error();
    EXPECT_EQ(full->Small, (match::RoomData{100, "gold", 1}));
    EXPECT_EQ(full->Medium, (match::RoomData{500, "gold", 3}));
    EXPECT_EQ(full->Big, (match::RoomData{2500, "gold", 8}));
    EXPECT_EQ(full->Bonus, (match::RoomData{50, "silver", 1}));

    auto missing = Parse<GetRoomsResponseBody>(WireFixture("responses/GetRoomsResponseBody.missingBig.json"));
    ASSERT_TRUE(missing) << missing.error();
    EXPECT_FALSE(missing->Big.has_value());
    EXPECT_EQ(missing->Small, (match::RoomData{100, "gold", 1})); // "small" is another key
}

TEST(HttpsAnswerBodies, StoreItemsTravelWithTheirIdUnderUnderscoreIdAndTheirStoreIdUnderProductId) {
    auto answer = Parse<StoreItemsResponseBody>(WireFixture("responses/StoreItemsResponseBody.json"));
    ASSERT_TRUE(answer) << answer.error();
    ASSERT_EQ(answer->gold.size(), 2u);
    const auto& big = answer->gold[1];
    EXPECT_EQ(big.productId, "gold_big");
    EXPECT_EQ(big.storeId, "com.cardroom.gold.big");
    EXPECT_EQ(big.value, 60000);
    EXPECT_EQ(big.packSize, "big");
    EXPECT_EQ(big.fakeValue, 40000);
    EXPECT_TRUE(big.bestValue);
    EXPECT_FLOAT_EQ(big.prize, 9.99f);
    EXPECT_EQ(big.multiplier, "x1.5");
    EXPECT_EQ(big.localizedPrice, "9,99 €");
    ASSERT_EQ(answer->crystal.size(), 1u);
    EXPECT_EQ(answer->crystal[0].localizedPrice, "449 ₽");
    ASSERT_EQ(answer->free.size(), 2u);
    EXPECT_EQ(answer->free[0].productId, "watch_video");
    EXPECT_EQ(answer->free[0].type, "watch");
    EXPECT_FALSE(answer->free[0].available);
    EXPECT_FLOAT_EQ(answer->free[0].remaining, 1800.5f);
    EXPECT_FALSE(answer->free[0].readyDate.has_value());
}

TEST(HttpsAnswerBodies, LevelUpAndVideoAnswersAreJsonArraysAndAnObjectDoesNotDecode) {
    auto levels = Parse<CheckLevelupResponseBody>(WireFixture("responses/CheckLevelupResponseBody.json"));
    ASSERT_TRUE(levels) << levels.error();
    ASSERT_EQ(levels->size(), 2u);
    EXPECT_EQ(levels.value()[0].ToString(), "Level: 8\ngold, 1000\ncrystal, 2");
    EXPECT_EQ(levels.value()[1].ToString(), "Level: 9\n");

    auto empty =
        Parse<CheckLevelupResponseBody>(WireFixture("responses/CheckLevelupResponseBody.empty.json"));
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_TRUE(empty->empty());

    auto object =
        Parse<CheckLevelupResponseBody>(WireFixture("responses/CheckLevelupResponseBody.object.json"));
    EXPECT_FALSE(object);
    EXPECT_NE(object.error().find("expected an array"), std::string::npos) << object.error();

    auto prizes = Parse<VideoViewedResponseBody>(WireFixture("responses/VideoViewedResponseBody.json"));
    ASSERT_TRUE(prizes) << prizes.error();
    EXPECT_EQ(prizes.value(), (VideoViewedResponseBody{Prize("silver", 50), Prize("xp", 10)}));
    EXPECT_FALSE(Parse<VideoViewedResponseBody>(R"({"type":"gold","amount":5})"));
}

TEST(HttpsAnswerBodies, TheSmallAnswersDecodeFromTheirFixtures) {
    auto user = Parse<UpdateUserResponseBody>(WireFixture("responses/UpdateUserResponseBody.json"));
    ASSERT_TRUE(user) << user.error();
    EXPECT_EQ(user->outs, 3);
    EXPECT_EQ(user->loses, 31);
    EXPECT_EQ(user->wins, 42);
    EXPECT_EQ(user->total, 83);
    EXPECT_EQ(user->draws, 6);
    EXPECT_EQ(user->gold, 16300);
    EXPECT_EQ(user->silver, 330);
    EXPECT_EQ(user->crystal, 12);
    EXPECT_EQ(user->edge, 2000);
    EXPECT_EQ(user->xp, 1420);
    EXPECT_EQ(user->level, 7);
    EXPECT_EQ(user->star, 2);

    auto notifications =
        Parse<CheckNotificationsResponseBody>(WireFixture("responses/CheckNotificationsResponseBody.json"));
    ASSERT_TRUE(notifications) << notifications.error();
    EXPECT_TRUE(notifications->success);
    ASSERT_EQ(notifications->notifications.size(), 2u);
    EXPECT_EQ(notifications->notifications[1].name, "adminGift");
    EXPECT_EQ(notifications->notifications[1].rewards, (std::vector<Prize>{{"crystal", 5}, {"xp", 50}}));

    auto wheel = Parse<WheelDataResponseBody>(WireFixture("responses/WheelDataResponseBody.json"));
    ASSERT_TRUE(wheel) << wheel.error();
    EXPECT_TRUE(wheel->allowed);
    EXPECT_EQ(wheel->segment, 1);
    ASSERT_EQ(wheel->segmentData.size(), 3u);
    EXPECT_EQ(wheel->segmentData[1], (WheelItemData{"2500", "gold", 1766444400000LL}));

    auto video = Parse<TryViewVideoResponseBody>(WireFixture("responses/TryViewVideoResponseBody.json"));
    ASSERT_TRUE(video) << video.error();
    EXPECT_FLOAT_EQ(video->ms, 54000.5f);
    EXPECT_FALSE(video->status);

    auto offers = Parse<GetOffersResponseBody>(WireFixture("responses/GetOffersResponseBody.json"));
    ASSERT_TRUE(offers) << offers.error();
    EXPECT_EQ(offers->type, 1);
    EXPECT_FALSE(offers->force);
    EXPECT_EQ(offers->version, "1.5.0");

    EXPECT_TRUE(Parse<RateUsResponseBody>(WireFixture("responses/RateUsResponseBody.json"))->status);
    EXPECT_TRUE(
        Parse<CustomDataSetResponseBody>(WireFixture("responses/CustomDataSetResponseBody.json"))->success);
    EXPECT_TRUE(Parse<ChangeSettingResponseBody>(WireFixture("responses/ChangeSettingResponseBody.json")));
    EXPECT_TRUE(Parse<WheelRolledResponseBody>(WireFixture("responses/WheelRolledResponseBody.json")));
}

TEST(HttpsAnswerBodies, AbsentKeysLeaveZeroValuesAndAValueOfTheWrongTypeFailsTheDecode) {
    auto sparse = Parse<AuthenticateResponseBody>(R"({"jwt":"t","userId":"u"})");
    ASSERT_TRUE(sparse) << sparse.error();
    EXPECT_EQ(sparse->name, "");
    EXPECT_FALSE(sparse->playerCurrency.has_value());
    EXPECT_EQ(sparse->playerLevel, PlayerLevel());
    EXPECT_FALSE(sparse->settings.sound);

    EXPECT_FALSE(Parse<UpdateUserResponseBody>(R"({"gold":"16300"})"));
    EXPECT_FALSE(Parse<StoreItemsResponseBody>(R"({"gold":{"_id":"x"}})"));
    EXPECT_FALSE(Parse<GetRoomsResponseBody>(R"(["Small"])"));
    EXPECT_FALSE(Parse<RateUsResponseBody>("not json"));
    // A sign-in time the clock cannot hold is refused, not overflowed.
    for (const char* when : {"1096-12-22T23:50:02Z", "9999-01-01T00:00:00Z"}) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(Parse<AuthenticateResponseBody>(std::string(R"({"lastLogin":")") + when + "\"}"));
    }
    EXPECT_TRUE(Parse<AuthenticateResponseBody>(R"({"lastLogin":"2200-01-01T00:00:00Z"})"));
}

TEST(HttpsAnswerBodies, TextFormsOfTheNestedRecords) {
    EXPECT_EQ(PlayerCurrency(5, 1000, 20).ToString(),
              "Player Currency: Crystals: 5, Golds: 1000, Silver: 20");
    EXPECT_EQ(PlayerLevel(3, 120, 300).ToString(), "Player Level: Level: 3, XP: 120, Edge: 300");
    EXPECT_EQ(Prize().ToString(), "gold, 0");
    EXPECT_EQ((SettingsResponseBody{false, true, false, true, "en"}).ToString(),
              "Sound: False, Music: True, Vibration: False, Messages: True, Language: en");
}

} // namespace
} // namespace cardroom::net
