/*
 * Races two connections for the same reward on a real server process and checks that just one of
 * them is paid. The fixture starts the server, registers one player and keeps his token and id,
 * which the request helpers put into each later call. The test adds up the gold that the answers
 * announce, round by round, and compares the sum first with the profile and then, once the server
 * has stopped, with the database file itself. A reward paid twice, or paid without being
 * announced, would break one of these sums.
 */
#include "server/security/SecretStore.h"
#include "server/storage/GameStore.h"
#include "support/server/ServerProcess.h"
#include "support/server/TlsTestClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>

namespace cardroom::tests {
namespace {

using nlohmann::json;
namespace storage = server::storage;

// Written to the server's data directory and sent in the Secret header by debug calls; the two
// must be the same text.
const std::string kDebugSecret = "DebugSecretForTheEconomyTests001";

// The gold of a prize list ([{type, amount}]).
int GoldOf(const json& prizes) {
    int gold = 0;
    for (const json& prize : prizes) {
        // Other prize types add nothing, and a missing type or amount falls back to a default: a
        // gold entry of 100 beside an entry of another type with 5 gives 100.
        gold += prize.value("type", "") == "gold" ? prize.value("amount", 0) : 0;
    }
    return gold;
}

class ConcurrentClaimsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before the start, so the file is already there when the server comes up.
        server::security::WriteFileAtomically(server.DataDirectory() / "debug-secret", kDebugSecret, 0600);
        // No --seed: the wheel draws from the operating system's entropy, as when serving players.
        ASSERT_TRUE(server.Start({"--db", (server.DataDirectory() / "cardroom.db").string()}))
            << server.Log();
        // Goes through Post, which sends no Authorization header, since there is no token until
        // this answer has been read.
        const auto answer = Post("auth/fb", {{"uid", "racer"}, {"zone", "fb"}, {"access_token", "t"}});
        ASSERT_EQ(answer.status, 200) << answer.body << answer.error;
        const json body = json::parse(answer.body);
        jwt = body["jwt"];
        userId = body["userId"];
    }
    TlsPeer Peer() const { return TlsPeer{server.Port(), server.DataDirectory() / "ca.pem", "127.0.0.1"}; }

    // Only builds the request text and sends nothing, so that Twice can put the same bytes on two
    // connections. The body is taken by value because the user id is added to it.
    std::string Request(const std::string& path, json body, bool secret = false) const {
        body["userId"] = userId;
        std::vector<std::pair<std::string, std::string>> headers{{"Authorization", "Bearer " + jwt}};
        if (secret) {
            headers.emplace_back("Secret", kDebugSecret);
        }
        return HttpPostRequest(Peer(), "/api/" + path, body.dump(), headers);
    }
    HttpAnswer Post(const std::string& path, const json& body) const {
        return HttpsPost(Peer(), "/api/" + path, body.dump());
    }
    HttpAnswer Call(const std::string& path, const json& body = json::object(), bool secret = false) const {
        return HttpsExchange(Peer(), Request(path, body, secret));
    }
    // A failed ASSERT here ends only this helper; the calling round goes on with the failure
    // recorded.
    void Debug(const std::string& type, int value) const {
        const auto answer = Call("customDataSet", {{"type", type}, {"value", value}}, true);
        ASSERT_EQ(answer.status, 200) << answer.body << answer.error;
        ASSERT_TRUE(json::parse(answer.body)["success"].get<bool>()) << type;
    }
    // The same request from two connections at once; the answers in any order.
    std::vector<HttpAnswer> Twice(const std::string& path, const json& body = json::object()) const {
        const std::string request = Request(path, body);
        return HttpsExchangeTogether(Peer(), {request, request});
    }

    ServerProcess server;
    std::string jwt;
    std::string userId;
};

// Each round resets the video and the wheel and triggers a level-up, a notification and an offer (debug
// secret), then claims each from two connections at once, and once more alone: one grant each, the others
// refused as the client expects; the profile's gold is what the granted answers said, and the database's
// ledger agrees with every balance after the server has stopped.
TEST_F(ConcurrentClaimsTest, TwoConnectionsClaimingTheSameRewardAtOnceGetOneGrant) {
    constexpr int kRounds = 8;
    // The registration gift is claimed before the rounds begin, so that it can't turn up among the
    // notifications counted there.
    std::int64_t expectedGold = 10'000;
    const auto registration = Call("checkNotifications");
    ASSERT_EQ(registration.status, 200);
    const json registered = json::parse(registration.body);
    for (const json& note : registered["notifications"]) {
        expectedGold += GoldOf(note["prize"]);
    }
    int wheelGoldGrants = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The first round needs no reset because this player has not claimed a video yet; later
        // rounds follow a claim.
        if (round > 0) {
            Debug("setVideo", 0);
        }
        auto video = Twice("video_viewed");
        // Either connection may win, so sorting by status puts the granted 200 ahead of the
        // refused 409.
        std::sort(video.begin(), video.end(), [](auto& a, auto& b) { return a.status < b.status; });
        ASSERT_EQ(video[0].status, 200) << video[0].body << video[0].error;
        EXPECT_EQ(video[1].status, 409) << video[1].body << video[1].error;
        expectedGold += GoldOf(json::parse(video[0].body));
        EXPECT_EQ(Call("video_viewed").status, 409) << "claimed during the cooldown";

        Debug("setWheel", 0);
        const auto wheel = json::parse(Call("wheel/data").body);
        ASSERT_TRUE(wheel["allowed"].get<bool>());
        // The winning sector is known before the spin: the wheel data names the segment, and it is
        // read here because the grant is worked out from it and not from the spin's answer.
        const json sector = wheel["data"][wheel["segment"].get<int>()];
        auto spins = Twice("wheel/rolled");
        std::sort(spins.begin(), spins.end(), [](auto& a, auto& b) { return a.status < b.status; });
        EXPECT_EQ(spins[0].status, 200) << spins[0].body << spins[0].error;
        EXPECT_EQ(spins[1].status, 409) << spins[1].body << spins[1].error;
        // A gold sector carries its amount as text. Other sectors leave the gold sum alone, so
        // gold wins are counted separately for the ledger check at the end.
        if (sector["type"] == "gold") {
            expectedGold += std::stoi(sector["text"].get<std::string>());
            ++wheelGoldGrants;
        }
        EXPECT_EQ(Call("wheel/rolled").status, 409) << "spun before its time";

        Debug("levelUp", 1);
        std::size_t levelUps = 0;
        // Both connections get a 200 here, so the grant is counted by entries: one list holds the
        // level-up and the other is empty. The player starts at level 1, so round 0 reports level
        // 2 and round 7 level 9.
        for (const auto& answer : Twice("checkLevelUp")) {
            ASSERT_EQ(answer.status, 200) << answer.body << answer.error;
            for (const json& entry : json::parse(answer.body)) {
                EXPECT_EQ(entry["level"], round + 2);
                expectedGold += GoldOf(entry["prize"]);
                ++levelUps;
            }
        }
        EXPECT_EQ(levelUps, 1u);

        // The amount differs in each round, so a notification left over from an earlier one would
        // fail the comparison below.
        Debug("notification", 100 + round);
        std::size_t notes = 0;
        for (const auto& answer : Twice("checkNotifications", {{"platform", "ios"}})) {
            ASSERT_EQ(answer.status, 200) << answer.body << answer.error;
            const json body = json::parse(answer.body);
            for (const json& note : body["notifications"]) {
                EXPECT_EQ(GoldOf(note["prize"]), 100 + round);
                expectedGold += GoldOf(note["prize"]);
                ++notes;
            }
        }
        EXPECT_EQ(notes, 1u);

        Debug("offer", 1);
        int offers = 0;
        for (const auto& answer :
             Twice("getOffers", {{"screen", "lobby"}, {"action", "afterLaunch"}, {"type", "offer"}})) {
            ASSERT_EQ(answer.status, 200) << answer.body << answer.error;
            // The type doubles as a count: 1 from the connection that got the offer and 0 from the
            // other add up to 1.
            offers += json::parse(answer.body)["type"].get<int>();
        }
        EXPECT_EQ(offers, 1) << "one rate-us offer, the other answer type 0";
    }
    const auto profile = Call("userUpdates", {{"jwt", jwt}});
    ASSERT_EQ(profile.status, 200);
    EXPECT_EQ(json::parse(profile.body)["gold"], expectedGold);
    EXPECT_EQ(json::parse(profile.body)["level"], 1 + kRounds);

    // The server must have exited before the test opens its database file, so that the figures
    // read are final.
    ASSERT_EQ(server.Stop(SIGTERM), 0) << server.Log();
    storage::Database db((server.DataDirectory() / "cardroom.db").string());
    storage::GameStore store(db);
    EXPECT_EQ(store.Balance(userId).gold, expectedGold);
    EXPECT_EQ(store.Balance(userId), store.SumOfLedger(userId));
    const auto balances = store.SumOfBalances();
    const auto grants = store.SumOfGrants();
    // Holds across all accounts: in each currency, what the players own is what was granted less
    // what the house took.
    for (const storage::Currency currency : storage::kAllCurrencies) {
        EXPECT_EQ(balances[currency], grants[currency] - store.SumOfHouse()[currency]);
    }
    auto lines = [&](std::string_view reason) {
        // Counts the player's gold lines for one reason and the distinct references among them.
        // Equal numbers mean that no reference was booked twice.
        auto row = db.Prepare("SELECT COUNT(*), COUNT(DISTINCT reference) FROM ledger WHERE user_id = ?1 AND "
                              "reason = ?2 AND currency = 'gold'");
        row.Bind(1, userId).Bind(2, reason);
        row.Step();
        return std::make_pair(static_cast<int>(row.Int(0)), static_cast<int>(row.Int(1)));
    };
    EXPECT_EQ(lines(storage::LedgerReason::Video), std::make_pair(kRounds, kRounds));
    EXPECT_EQ(lines(storage::LedgerReason::Wheel), std::make_pair(wheelGoldGrants, wheelGoldGrants));
    EXPECT_EQ(lines(storage::LedgerReason::Levelup), std::make_pair(kRounds, kRounds));
    // One more than the rounds, nine in all, because the registration gift is booked under the
    // same reason.
    EXPECT_EQ(lines(storage::LedgerReason::Notification), std::make_pair(kRounds + 1, kRounds + 1));
}

} // namespace
} // namespace cardroom::tests
