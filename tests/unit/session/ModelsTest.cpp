#include "net/responses/AuthenticateResponseBody.h"
#include "net/responses/UpdateUserResponseBody.h"
#include "session/ProfileModel.h"
#include "session/ProfileRecords.h"
#include "session/SettingsModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace cardroom::session {
namespace {

net::AuthenticateResponseBody Answer() {
    auto parsed = engine::json::Parse<net::AuthenticateResponseBody>(R"({
        "jwt": "eyJ.session.token", "userId": "u-42", "name": "Ada", "avatarUrl": "", "socialAvatarUrl": "s",
        "gender": null, "lastLogin": "2026-12-01T08:30:00+01:00",
        "playerCurrency": {"crystal": 3, "gold": 1500, "silver": 40},
        "playerStatistics": {"wins": 5, "loses": 3, "outs": 1, "draws": 2, "winRate": 0.5},
        "playerLevel": {"level": 4, "xp": 120, "edge": 300},
        "bonuses": [{"name": "daily", "prize": {"type": "silver", "amount": 50}}],
        "settings": {"sound": true, "music": false, "vibartion": true, "messages": true, "language": "ru"},
        "isNewUser": true})");
    EXPECT_TRUE(parsed) << parsed.error();
    return parsed.value();
}

TEST(ProfileModel, InitializeTakesTheAnswerAndCountsThePlayedGamesFromTheFourCounters) {
    ProfileModel profile;
    profile.Initialize(Answer());

    EXPECT_EQ(profile.Jwt(), "eyJ.session.token");
    EXPECT_EQ(profile.UserId(), "u-42");
    EXPECT_EQ(profile.Name().Value(), "Ada");
    EXPECT_TRUE(profile.IsNewUser());
    EXPECT_FALSE(profile.Gender().has_value());
    EXPECT_EQ(profile.Level().Value(), 4);
    EXPECT_EQ(profile.Xp().Value(), 120);
    EXPECT_EQ(profile.Edge().Value(), 300);
    EXPECT_EQ(profile.WonGamesCount(), 5);
    EXPECT_EQ(profile.LostGamesCount(), 3);
    EXPECT_EQ(profile.Outs(), 1);
    EXPECT_EQ(profile.DrawsCount(), 2);
    EXPECT_EQ(profile.TotalPlayedGamesCount(), 11);
    EXPECT_FLOAT_EQ(profile.WinRate(), 0.5f);
    EXPECT_EQ(profile.Gold().Value(), 1500);
    EXPECT_EQ(profile.Silver().Value(), 40);
    EXPECT_EQ(profile.Crystal().Value(), 3);
    ASSERT_EQ(profile.Bonuses().size(), 1u);
    EXPECT_EQ(profile.Bonuses()[0].prize, net::Prize("silver", 50));
    EXPECT_EQ(profile.LastLogin().ToIso8601(), "2026-12-01T08:30:00.0000000+01:00");
}

TEST(ProfileModel, AnAnswerWithoutCurrenciesZeroesThemAndOneWithoutAWinRateKeepsThePreviousRate) {
    ProfileModel profile;
    profile.Initialize(Answer());
    auto second = Answer();
    second.playerCurrency.reset();
    second.playerStatistics.winRate.reset();

    profile.Initialize(second);

    EXPECT_EQ(profile.Gold().Value(), 0);
    EXPECT_EQ(profile.Silver().Value(), 0);
    EXPECT_EQ(profile.Crystal().Value(), 0);
    EXPECT_FLOAT_EQ(profile.WinRate(), 0.5f);
}

TEST(ProfileModel, UpdateTakesTheServersTotalEvenWhenTheCountersDisagreeAndLeavesTheWinRate) {
    ProfileModel profile;
    profile.Initialize(Answer());
    net::UpdateUserResponseBody update;
    update.wins = 6;
    update.loses = 3;
    update.outs = 1;
    update.draws = 2;
    update.total = 20;
    update.gold = 900;
    update.silver = 41;
    update.crystal = 4;
    update.edge = 500;
    update.xp = 10;
    update.level = 5;

    profile.Update(update);

    EXPECT_EQ(profile.TotalPlayedGamesCount(), 20);
    EXPECT_EQ(profile.WonGamesCount(), 6);
    EXPECT_EQ(profile.Gold().Value(), 900);
    EXPECT_EQ(profile.Crystal().Value(), 4);
    EXPECT_EQ(profile.Level().Value(), 5);
    EXPECT_EQ(profile.Edge().Value(), 500);
    EXPECT_FLOAT_EQ(profile.WinRate(), 0.5f);
    EXPECT_EQ(profile.UserId(), "u-42");
}

TEST(ProfileModel, AnUpdateWithTheSameGoldNotifiesNoGoldSubscriber) {
    ProfileModel profile;
    profile.Initialize(Answer());
    std::vector<int> seen;
    auto subscription = profile.Gold().Subscribe([&](const std::int32_t& gold) { seen.push_back(gold); });
    net::UpdateUserResponseBody update;
    update.gold = 1500;

    profile.Update(update);
    update.gold = 1600;
    profile.Update(update);

    EXPECT_EQ(seen, (std::vector<int>{1500, 1600}));
}

TEST(SettingsModel, OnlyTheExactLanguageEnIsEnglish) {
    const std::vector<std::pair<std::string, session::LocalizationLanguage>> cases = {
        {"en", session::LocalizationLanguage::English},
        {"EN", session::LocalizationLanguage::Russian},
        {"ru", session::LocalizationLanguage::Russian},
        {"", session::LocalizationLanguage::Russian},
        {"en-GB", session::LocalizationLanguage::Russian}};
    for (const auto& [language, expected] : cases) {
        SettingsModel settings;
        net::SettingsResponseBody body;
        body.language = language;
        settings.Initialize(body);
        EXPECT_EQ(settings.Language().Value(), expected) << "language \"" << language << "\"";
    }
}

TEST(SettingsModel, StartsOffInEnglishAndTakesTheAnswersSwitchesWithItsTextForm) {
    SettingsModel settings;
    EXPECT_EQ(settings.ToString(),
              "Settings: Sounds: False, Music: False, Vibration: False, Messages: False, Language: English");

    settings.Initialize(Answer().settings);

    EXPECT_TRUE(settings.SoundEffects().Value());
    EXPECT_FALSE(settings.Music().Value());
    EXPECT_TRUE(settings.Vibration().Value()) << "read from the key \"vibartion\"";
    EXPECT_TRUE(settings.Messages().Value());
    EXPECT_EQ(settings.ToString(),
              "Settings: Sounds: True, Music: False, Vibration: True, Messages: True, Language: Russian");
    EXPECT_STREQ(LanguageSettingValue(settings.Language().Value()), "ru");
}

TEST(ProfileRecords, TextFormsAndCopies) {
    const PlayerCurrency currency(5, 1000, 20);
    const PlayerLevel level(3, 120, 300);
    EXPECT_EQ(PlayerCurrency(currency).ToString(), "Player Currency: Crystals: 5, Golds: 1000, Silver: 20");
    EXPECT_EQ(PlayerLevel(level).ToString(), "Player Level: Level: 3, XP: 120, Edge: 300");
    const Prize prize("gold", 100);
    const Bonus bonus("daily", prize);
    EXPECT_EQ(bonus.prize, prize);
    EXPECT_NE(&bonus.prize, &prize);
}

} // namespace
} // namespace cardroom::session
