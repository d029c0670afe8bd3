/*
 * Sends requests straight into a router, with no network, and checks which status each one gets.
 * Endpoints are registered under a name without "/api/" and with an access level, and Handle looks
 * at path, method, token, debug secret and body before the handler runs. The handlers for
 * signed-in and debug calls then use RequireBodyUser to compare the body with the token's user.
 * The tests tell the two stages apart by the calls counter.
 */
#include "server/net/HttpRouter.h"
#include "server/security/JwtIssuer.h"

#include <gtest/gtest.h>

namespace cardroom::server::net {
namespace {

using namespace std::chrono_literals;
using Headers = std::vector<std::pair<std::string, std::string>>;

class HttpRouterTest : public ::testing::Test {
protected:
    HttpRouterTest() {
        router.Register("auth/fb", Access::Public, [](const HttpRequest& request) {
            return HttpResponse::Json({{"jwt", "t"}, {"known", request.userId.value_or("")}});
        });
        router.Register("checkLevelUp", Access::Authenticated, [this](const HttpRequest& request) {
            // Counted before the body check, so a request that the router let through shows up
            // here even when the handler then refuses it.
            ++calls;
            if (auto refused = RequireBodyUser(request)) {
                return *refused;
            }
            return HttpResponse::Json(nlohmann::json::array());
        });
        router.Register("customDataSet", Access::Debug, [this](const HttpRequest& request) {
            ++calls;
            if (auto refused = RequireBodyUser(request)) {
                return *refused;
            }
            return HttpResponse::Json({{"success", true}});
        });
        // The return type is written out because a lambda that only throws would be deduced to
        // return void.
        router.Register("boom", Access::Public,
                        [](const HttpRequest&) -> HttpResponse { throw std::runtime_error("broken"); });
    }

    Headers Bearer(const std::string& user) { return {{"authorization", "Bearer " + jwt.Sign(user, 1h)}}; }

    security::JwtIssuer jwt{"0123456789abcdef0123456789abcdef"};
    // Declared after jwt, because members are built in the order of their declaration and the
    // router is given the issuer.
    HttpRouter router{jwt, "DebugSecretDebugSecretDebugSecr1"};
    int calls = 0;
};

TEST_F(HttpRouterTest, RequestsAreCheckedBeforeTheyReachAHandler) {
    const std::string own = R"({"userId":"u1"})";
    auto withSecret = [&](const std::string& secret) {
        auto headers = Bearer("u1");
        headers.emplace_back("Secret", secret);
        return headers;
    };
    // The rows keep the rest of the request valid, so the status belongs to the part named. The
    // deeply nested body has as many closing brackets as opening ones and is well-formed JSON: its
    // 400 comes from the depth alone.
    const struct {
        const char* name;
        const char* method;
        const char* target;
        Headers headers;
        std::string body;
        int status;
    } cases[] = {
        {"an unknown endpoint", "POST", "/api/nothing", Bearer("u1"), own, 404},
        {"outside /api", "POST", "/checkLevelUp", Bearer("u1"), own, 404},
        {"a GET", "GET", "/api/checkLevelUp", Bearer("u1"), own, 405},
        {"no token", "POST", "/api/checkLevelUp", {}, own, 401},
        {"a forged token", "POST", "/api/checkLevelUp", {{"Authorization", "Bearer a.b.c"}}, own, 401},
        {"another scheme", "POST", "/api/checkLevelUp", {{"Authorization", "Basic dTE6eA=="}}, own, 401},
        {"a body that is not JSON", "POST", "/api/checkLevelUp", Bearer("u1"), "{userId:", 400},
        {"a body nested 30000 levels deep", "POST", "/api/checkLevelUp", Bearer("u1"),
         R"({"userId":"u1","x":)" + std::string(30'000, '[') + std::string(30'000, ']') + "}", 400},
        {"a debug call without secret", "POST", "/api/customDataSet", Bearer("u1"), own, 403},
        {"a debug call with a wrong secret", "POST", "/api/customDataSet", withSecret("nope"), own, 403},
        {"a debug call without token",
         "POST",
         "/api/customDataSet",
         {{"Secret", "DebugSecretDebugSecretDebugSecr1"}},
         own,
         401},
    };
    for (const auto& c : cases) {
        const auto response = router.Handle(c.method, c.target, c.headers, c.body);
        EXPECT_EQ(response.status, c.status) << c.name << ": " << response.body;
    }
    // RequireBodyUser answers 403 as well, so the status alone would not show that the debug rows
    // were stopped by the router. The zero does.
    EXPECT_EQ(calls, 0) << "no refused request reaches its handler";

    EXPECT_EQ(router.Handle("POST", "/api/customDataSet", withSecret("DebugSecretDebugSecretDebugSecr1"), own)
                  .status,
              200);
    // The query string is no part of the endpoint's name, so this still finds checkLevelUp.
    EXPECT_EQ(router.Handle("POST", "/api/checkLevelUp?x=1", Bearer("u1"), own).status, 200);
}

TEST_F(HttpRouterTest, TheBodyMustNameTheTokensOwnUser) {
    // Only a JSON object with a string userId equal to the token's user passes. An empty body
    // counts as naming no user and gets 403, not the 400 that broken JSON gets.
    const struct {
        const char* name;
        std::string body;
        int status;
    } cases[] = {
        {"own user", R"({"userId":"u1"})", 200},        {"another user", R"({"userId":"u2"})", 403},
        {"no user", R"({"platform":"ios"})", 403},      {"a numeric user", R"({"userId":1})", 403},
        {"an array body", R"([{"userId":"u1"}])", 403}, {"an empty body", "", 403},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(router.Handle("POST", "/api/checkLevelUp", Bearer("u1"), c.body).status, c.status)
            << c.name;
    }
}

TEST_F(HttpRouterTest, PublicEndpointsNeedNoTokenButReadAValidOne) {
    EXPECT_EQ(router.Handle("POST", "/api/auth/fb", {}, "{}").body, R"({"jwt":"t","known":""})");
    EXPECT_EQ(router.Handle("POST", "/api/auth/fb", Bearer("u7"), "{}").body, R"({"jwt":"t","known":"u7"})");
    // A token that does not verify is no reason to refuse a public call.
    EXPECT_EQ(router.Handle("POST", "/api/auth/fb", {{"Authorization", "Bearer stale"}}, "{}").status, 200);
}

TEST_F(HttpRouterTest, AFailingHandlerAnswers500) {
    const auto response = router.Handle("POST", "/api/boom", {}, "");
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body.find("broken"), std::string::npos) << "internal details stay in the log";
}

} // namespace
} // namespace cardroom::server::net
