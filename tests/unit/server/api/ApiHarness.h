#pragma once

#include "server/api/ApiService.h"
#include "server/net/HttpRouter.h"
#include "server/security/JwtIssuer.h"
#include "server/storage/GameStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace cardroom::server::gametest {

using nlohmann::json;

inline constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";

// Every endpoint through the real router on an in-memory store, with a clock the test sets.
struct Api {
    Api()
        : store(db), economy(
                         store, api::EconomyRules{}, [this] { return nowMs; }, 5),
          jwt("jwt-secret-for-tests"), router(jwt, kSecret), service(economy, jwt) {
        service.Register(router);
    }

    net::HttpResponse Post(const std::string& path, const json& body, const std::string& token = "",
                           bool withSecret = false) {
        std::vector<std::pair<std::string, std::string>> headers{{"Content-type", "application/json"}};
        if (!token.empty()) {
            headers.emplace_back("Authorization", "Bearer " + token);
        }
        if (withSecret) {
            headers.emplace_back("Secret", kSecret);
        }
        return router.Handle("POST", "/api/" + path, headers, body.dump());
    }
    json Answer(const std::string& path, const json& body, const std::string& token,
                bool withSecret = false) {
        auto response = Post(path, body, token, withSecret);
        EXPECT_EQ(response.status, 200) << path << ": " << response.body;
        return json::parse(response.body, nullptr, false);
    }
    // Signs in and returns {jwt, userId}.
    std::pair<std::string, std::string> SignIn(const std::string& uid, const std::string& zone = "fb") {
        auto answer = Answer("auth/fb",
                             {{"uid", uid}, {"zone", zone}, {"access_token", "t-" + uid}, {"name", uid}}, "");
        return {answer["jwt"], answer["userId"]};
    }

    // The ledger lines of one reason: how many, and how many distinct (reference, currency) pairs: a grant
    // writes one line per currency, naming its claimed key.
    std::pair<int, int> LedgerLines(const std::string& userId, std::string_view reason) {
        auto row = store.Db().Prepare("SELECT COUNT(*), COUNT(DISTINCT reference || ' ' || currency) FROM "
                                      "ledger WHERE user_id = ?1 AND "
                                      "reason = ?2");
        row.Bind(1, userId).Bind(2, reason);
        row.Step();
        return {static_cast<int>(row.Int(0)), static_cast<int>(row.Int(1))};
    }
    // Each balance is the sum of its ledger, and all balances are what was granted less the house's share.
    void ExpectLedgerBalanced(const std::string& userId) {
        EXPECT_EQ(store.Balance(userId), store.SumOfLedger(userId)) << userId;
        const auto balances = store.SumOfBalances();
        const auto grants = store.SumOfGrants();
        const auto house = store.SumOfHouse();
        for (const storage::Currency currency : storage::kAllCurrencies) {
            EXPECT_EQ(balances[currency], grants[currency] - house[currency])
                << storage::CurrencyName(currency);
        }
    }

    std::int64_t nowMs = 1'800'000'000'000;
    storage::Database db{":memory:"};
    storage::GameStore store;
    api::Economy economy;
    security::JwtIssuer jwt;
    net::HttpRouter router;
    api::ApiService service;
};

} // namespace cardroom::server::gametest
