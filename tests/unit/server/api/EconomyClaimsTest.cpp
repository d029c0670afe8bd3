#include "unit/server/api/ApiHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>

using namespace cardroom::server;
using gametest::Api;
using nlohmann::json;

namespace {

constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

json Debug(Api& api, const std::string& token, const std::string& user, const std::string& type, int value,
           json extra = json::object()) {
    json body = {{"userId", user}, {"type", type}, {"value", value}};
    body.update(extra);
    return api.Answer("customDataSet", body, token, true);
}

} // namespace

// Each free grant asked for twice: the first request is paid, the second gets the refusal the client expects
// (a failed request for the video and the wheel, an empty queue for level-ups and notifications), and the
// ledger holds one line of that grant whose reference is its claimed key.
TEST(EconomyClaims, EachFreeGrantIsPaidOnceHoweverOftenItIsClaimed) {
    struct Case {
        const char* name;
        std::function<void(Api&, const std::string&, const std::string&)> prepare;
        const char* endpoint;
        std::string_view reason;
        std::int64_t gold; // what the first claim adds to the balance
    };
    const Case cases[] = {
        {"video", [](Api&, const std::string&, const std::string&) {}, "video_viewed",
         storage::LedgerReason::Video, 300},
        {"wheel",
         [](Api& api, const std::string& token, const std::string& user) {
             api.Answer("wheel/data", {{"userId", user}}, token);
         },
         "wheel/rolled", storage::LedgerReason::Wheel, -1},
        {"level-up",
         [](Api& api, const std::string& token, const std::string& user) {
             EXPECT_TRUE(Debug(api, token, user, "levelUp", 1)["success"].get<bool>());
         },
         "checkLevelUp", storage::LedgerReason::Levelup, 500},
        {"notification",
         [](Api& api, const std::string& token, const std::string& user) {
             api.Answer("checkNotifications", {{"userId", user}}, token); // the registration gift first
             EXPECT_TRUE(Debug(api, token, user, "notification", 700)["success"].get<bool>());
         },
         "checkNotifications", storage::LedgerReason::Notification, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Api api;
        auto [token, user] = api.SignIn("u1");
        c.prepare(api, token, user);
        const auto linesBefore = api.LedgerLines(user, c.reason);
        const auto before = api.store.Balance(user).gold;

        const auto first = api.Post(c.endpoint, {{"userId", user}}, token);
        const auto second = api.Post(c.endpoint, {{"userId", user}}, token);
        EXPECT_EQ(first.status, 200) << first.body;
        const json again = json::parse(second.body, nullptr, false);
        const bool refused = second.status == 409 ||
                             (second.status == 200 && again.is_array() && again.empty()) ||
                             (second.status == 200 && again.is_object() && again["notifications"].empty());
        EXPECT_TRUE(refused) << second.status << " " << second.body;

        if (c.gold >= 0) {
            EXPECT_EQ(api.store.Balance(user).gold, before + c.gold);
        }
        const auto lines = api.LedgerLines(user, c.reason);
        // A discount sector of the wheel grants no currency, so it writes no ledger line.
        const int granted = api.store.Balance(user).gold == before ? 0 : 1;
        EXPECT_EQ(lines.first - linesBefore.first, granted);
        EXPECT_EQ(lines.first, lines.second) << "every ledger line of a grant names its own key";
        api.ExpectLedgerBalanced(user);
    }
}

// A claim whose key the store holds already is refused even when the rest of the state says it is due (a
// second server on the same database, or a state written back from an older read).
TEST(EconomyClaims, AClaimedKeyIsNeverPaidAgainEvenWhenTheStateSaysTheRewardIsDue) {
    Api api;
    auto [token, user] = api.SignIn("u1");
    ASSERT_EQ(api.Post("video_viewed", {{"userId", user}}, token).status, 200);
    ASSERT_EQ(api.Answer("wheel/data", {{"userId", user}}, token)["allowed"], true);
    ASSERT_EQ(api.Post("wheel/rolled", {{"userId", user}}, token).status, 200);
    const auto balance = api.store.Balance(user);

    storage::EconomyState stale = api.store.LoadEconomy(user);
    stale.videoViewedAtMs = 0;
    stale.videoClaims = 0;
    stale.wheelRolledAtMs = 0;
    stale.wheelClaims = 0;
    api.store.SaveEconomy(user, stale);
    EXPECT_TRUE(api.Answer("try_view_video", {{"userId", user}}, token)["status"].get<bool>());
    EXPECT_EQ(api.Post("video_viewed", {{"userId", user}}, token).status, 409);
    EXPECT_EQ(api.Post("wheel/rolled", {{"userId", user}}, token).status, 409);
    EXPECT_EQ(api.store.Balance(user), balance);
    EXPECT_EQ(api.LedgerLines(user, storage::LedgerReason::Video).first, 1);

    // A pending reward marked delivered by another request is not handed out again.
    EXPECT_TRUE(Debug(api, token, user, "levelUp", 1)["success"].get<bool>());
    const auto pending = api.store.PendingRewards(user, "levelup");
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(api.store.MarkRewardDelivered(pending[0].id, api.nowMs));
    EXPECT_TRUE(api.Answer("checkLevelUp", {{"userId", user}}, token).empty());
    EXPECT_EQ(api.store.Balance(user), balance);
    api.ExpectLedgerBalanced(user);
}

// The video pays once per cooldown measured by the server's clock from the granted viewing, to the
// millisecond; the wheel once per calendar day (UTC), the debug reset giving one more spin.
TEST(EconomyClaims, CooldownsAndTheWheelsDayAreMeasuredByTheServersClock) {
    Api api;
    auto [token, user] = api.SignIn("u1");
    ASSERT_EQ(api.Post("video_viewed", {{"userId", user}}, token).status, 200);
    api.nowMs += 300'000 - 1;
    const auto waiting = api.Answer("try_view_video", {{"userId", user}}, token);
    EXPECT_FALSE(waiting["status"].get<bool>());
    EXPECT_FLOAT_EQ(waiting["ms"].get<float>(), 1.0f);
    EXPECT_EQ(api.Post("video_viewed", {{"userId", user}}, token).status, 409) << "1 ms before the end";
    api.nowMs += 1;
    EXPECT_EQ(api.Post("video_viewed", {{"userId", user}}, token).status, 200);
    EXPECT_EQ(api.LedgerLines(user, storage::LedgerReason::Video), std::make_pair(2, 2));

    // The wheel: spun just before midnight, refused until the next day starts.
    api.nowMs = (api.nowMs / kDayMs + 1) * kDayMs - 1'000;
    ASSERT_TRUE(api.Answer("wheel/data", {{"userId", user}}, token)["allowed"].get<bool>());
    ASSERT_EQ(api.Post("wheel/rolled", {{"userId", user}}, token).status, 200);
    api.nowMs += 999;
    EXPECT_FALSE(api.Answer("wheel/data", {{"userId", user}}, token)["allowed"].get<bool>());
    EXPECT_EQ(api.Post("wheel/rolled", {{"userId", user}}, token).status, 409) << "before its time";
    api.nowMs += 1;
    EXPECT_TRUE(api.Answer("wheel/data", {{"userId", user}}, token)["allowed"].get<bool>());
    ASSERT_EQ(api.Post("wheel/rolled", {{"userId", user}}, token).status, 200);
    EXPECT_EQ(api.Post("wheel/rolled", {{"userId", user}}, token).status, 409);
    EXPECT_TRUE(Debug(api, token, user, "setWheel", 10'000)["success"].get<bool>());
    EXPECT_EQ(api.Post("wheel/rolled", {{"userId", user}}, token).status, 200) << "the debug reset";
    EXPECT_EQ(api.Post("wheel/rolled", {{"userId", user}}, token).status, 409);
    EXPECT_TRUE(Debug(api, token, user, "setVideo", 10'000)["success"].get<bool>());
    EXPECT_EQ(api.Post("video_viewed", {{"userId", user}}, token).status, 200);
    EXPECT_EQ(api.LedgerLines(user, storage::LedgerReason::Video), std::make_pair(3, 3));
    api.ExpectLedgerBalanced(user);
}

// The debug triggers behind the secret: a level-up, a notification with its name and prizes, an offer, each
// shown once by the endpoint the lobby asks; out-of-range values are refused and change nothing.
TEST(EconomyClaims, TheDebugTriggersQueueALevelUpANotificationAndAnOfferOnce) {
    Api api;
    auto [token, user] = api.SignIn("u1");
    api.Answer("checkNotifications", {{"userId", user}}, token);
    const json levelUp = {{"userId", user}, {"type", "levelUp"}, {"value", 2}};
    EXPECT_EQ(api.Post("customDataSet", levelUp, token, false).status, 403) << "the secret is needed";
    EXPECT_TRUE(api.store.PendingRewards(user, "levelup").empty());

    EXPECT_TRUE(api.Answer("customDataSet", levelUp, token, true)["success"].get<bool>());
    const auto levels = api.Answer("checkLevelUp", {{"userId", user}}, token);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]["level"], 2);
    EXPECT_EQ(levels[1]["level"], 3);
    const auto profile = api.Answer("userUpdates", {{"userId", user}, {"jwt", token}}, token);
    EXPECT_EQ(profile["level"], 3);
    EXPECT_EQ(profile["xp"], 0);

    const json gift = {{"name", "offer"},
                       {"prizes", {{{"type", "crystal"}, {"amount", 7}}, {{"type", "xp"}, {"amount", 30}}}}};
    EXPECT_TRUE(Debug(api, token, user, "notification", 0, gift)["success"].get<bool>());
    EXPECT_TRUE(Debug(api, token, user, "notification", 0)["success"].get<bool>());
    const auto notes = api.Answer("checkNotifications", {{"userId", user}}, token)["notifications"];
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]["name"], "offer");
    EXPECT_EQ(notes[0]["prize"], json::parse(R"([{"type":"crystal","amount":7},{"type":"xp","amount":30}])"));
    EXPECT_EQ(notes[1]["name"], "adminGift");
    EXPECT_EQ(notes[1]["prize"][0]["amount"], 500);

    EXPECT_TRUE(Debug(api, token, user, "offer", 0)["success"].get<bool>());
    const json offer = {{"userId", user}, {"screen", "lobby"}, {"action", "afterLaunch"}, {"type", "offer"}};
    EXPECT_EQ(api.Answer("getOffers", offer, token)["type"], 1);
    EXPECT_EQ(api.Answer("getOffers", offer, token)["type"], 0);

    const auto before = api.store.Balance(user);
    struct Refused {
        const char* type;
        int value;
        json extra;
    };
    const Refused refused[] = {
        {"levelUp", 11, json::object()},
        {"levelUp", -1, json::object()},
        {"offer", 5, json::object()},
        {"offer", -3, json::object()},
        {"notification", -5, json::object()},
        {"notification", 0, {{"name", "lottery"}}},
        {"notification", 0, {{"prizes", json::array()}}},
        {"notification", 0, {{"prizes", {{{"type", "diamond"}, {"amount", 5}}}}}},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(std::string(r.type) + " " + std::to_string(r.value) + " " + r.extra.dump());
        EXPECT_FALSE(Debug(api, token, user, r.type, r.value, r.extra)["success"].get<bool>());
    }
    // Bodies of the wrong shape are refused before the economy sees them.
    for (const json& bad : {json{{"prizes", {{{"type", "gold"}, {"amount", 2'000'000}}}}},
                            json{{"prizes", {{{"type", "gold"}, {"amount", 1.5}}}}}, json{{"name", 3}},
                            json{{"prizes", "gold"}}}) {
        json body = {{"userId", user}, {"type", "notification"}, {"value", 0}};
        body.update(bad);
        EXPECT_EQ(api.Post("customDataSet", body, token, true).status, 400) << bad.dump();
    }
    EXPECT_TRUE(api.Answer("checkNotifications", {{"userId", user}}, token)["notifications"].empty());
    EXPECT_TRUE(api.Answer("checkLevelUp", {{"userId", user}}, token).empty());
    EXPECT_EQ(api.Answer("getOffers", offer, token)["type"], 0);
    EXPECT_EQ(api.store.Balance(user), before);
    api.ExpectLedgerBalanced(user);
}

// The wheel's sectors over 100 000 draws of a seeded generator: Pearson's chi-square against the weights
// stays under the 0.1 % critical value for 11 degrees of freedom (31.26), so the documented odds hold.
TEST(EconomyClaims, TheWheelsSectorsComeUpAtTheirDocumentedOdds) {
    const api::EconomyRules rules;
    ASSERT_EQ(rules.wheel.size(), 12u);
    double total = 0;
    for (const auto& sector : rules.wheel) {
        total += sector.weight;
    }
    constexpr int kDraws = 100'000;
    std::vector<int> counts(rules.wheel.size(), 0);
    cardroom::server::rules::Random random(20261224);
    for (int i = 0; i < kDraws; ++i) {
        counts.at(api::DrawSector(rules.wheel, random)) += 1;
    }
    double chiSquare = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const double expected = kDraws * rules.wheel[i].weight / total;
        chiSquare += (counts[i] - expected) * (counts[i] - expected) / expected;
    }
    std::printf("wheel draws: chi-square %.2f over %d draws, 11 degrees of freedom\n", chiSquare, kDraws);
    EXPECT_LT(chiSquare, 31.26);

    // Weights of zero or below never win.
    std::vector<api::WheelSector> rigged{{"gold", 100, 0, 0}, {"gold", 200, 0, 3}, {"gold", 300, 0, -2}};
    for (int i = 0; i < 1'000; ++i) {
        EXPECT_EQ(api::DrawSector(rigged, random), 1u);
    }
}

// Without a seed each economy draws from the operating system's entropy: two servers started alike do not
// show the same wheel outcomes (equal sequences of 40 draws have a chance far below 1e-30).
TEST(EconomyClaims, WithoutASeedTwoEconomiesDrawDifferentWheels) {
    auto outcomes = [] {
        storage::Database db(":memory:");
        storage::GameStore store(db);
        api::Economy economy(store, api::EconomyRules{}, [] { return std::int64_t{1'800'000'000'000}; });
        std::vector<int> segments;
        for (int i = 0; i < 40; ++i) {
            const auto user = economy.SignIn("fb", "u" + std::to_string(i), "t", "", "")->user.id;
            segments.push_back(economy.Wheel(user).segment);
        }
        return segments;
    };
    EXPECT_NE(outcomes(), outcomes());
}

// Wheel data the client cannot show, or a wheel where nothing can win, keeps the economy from starting.
TEST(EconomyClaims, RulesWithAnUnusableWheelAreRefusedAtStart) {
    storage::Database db(":memory:");
    storage::GameStore store(db);
    const std::function<void(api::EconomyRules&)> faults[] = {
        [](api::EconomyRules& r) { r.wheel.pop_back(); },
        [](api::EconomyRules& r) { r.wheel[3].gold = 0; },
        [](api::EconomyRules& r) { r.wheel[1].multiplier = 1; },
        [](api::EconomyRules& r) { r.wheel[2].type = "jackpot"; },
        [](api::EconomyRules& r) { r.wheel[4].weight = -1; },
        [](api::EconomyRules& r) {
            for (auto& sector : r.wheel) {
                sector.weight = 0;
            }
        },
        [](api::EconomyRules& r) { r.videoPrizes.clear(); },
    };
    for (std::size_t i = 0; i < std::size(faults); ++i) {
        api::EconomyRules rules;
        faults[i](rules);
        EXPECT_THROW(api::Economy(
                         store, rules, [] { return std::int64_t{0}; }, 1),
                     std::invalid_argument)
            << "fault " << i;
    }
    EXPECT_NO_THROW(api::Economy(
        store, api::EconomyRules{}, [] { return std::int64_t{0}; }, 1));
}

// A game's prize is a grant too: a seat settled a second time (or one whose stake went back) pays nothing
// more, and the pot still closes with the ledgers balanced.
TEST(EconomyClaims, ASeatIsSettledOnce) {
    Api api;
    auto [token, user] = api.SignIn("u1");
    const api::RoomRule& room = *api.economy.Rules().FindRoom("small");
    api.store.CreateGame("g1", room.type, room.currency, room.stake, api.nowMs);
    ASSERT_TRUE(api.economy.TakeStake(user, "g1", room));
    for (const char* bot : {"b1", "b2", "b3"}) {
        api.economy.PayBotStake("g1", bot, room);
    }
    const auto first = api.economy.SettleSeat("g1", user, user, 1, 1, 4, room);
    const auto balance = api.store.Balance(user);
    const auto again = api.economy.SettleSeat("g1", user, user, 1, 1, 4, room);
    EXPECT_EQ(first.prize, 180);
    EXPECT_EQ(again.prize, first.prize) << "the prize it got, not a second one";
    EXPECT_EQ(api.store.Balance(user), balance);
    EXPECT_EQ(api.store.FindUser(user)->statistics.wins, 1);
    for (const char* bot : {"b1", "b2", "b3"}) {
        api.economy.SettleSeat("g1", bot, std::nullopt, bot[1] - '0' + 1, 1, 4, room);
    }
    api.economy.CloseGame("g1", room);
    api.ExpectLedgerBalanced(user);
}
