#include "engine/log/Log.h"
#include "net/NetworkService.h"
#include "net/requests/CheckLevelupRequestBody.h"
#include "net/requests/CustomDataSetRequestBody.h"
#include "net/requests/GetRoomsRequestBody.h"
#include "net/responses/CheckLevelupResponseBody.h"
#include "net/responses/CustomDataSetResponseBody.h"
#include "net/responses/GetRoomsResponseBody.h"
#include "support/FakeHttpClient.h"

#include <gtest/gtest.h>

#include <memory>

namespace cardroom::net {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// One request's outcome as the handlers saw it.
template <class T> struct Outcome {
    int successes = 0;
    std::optional<T> answer;
    int failures = 0;
    int statusCode = -1;
    std::string message;

    RequestHandler<T> Handler() {
        return {[this](const std::optional<T>& response) {
                    ++successes;
                    answer = response;
                },
                [this](int code, const std::string& text) {
                    ++failures;
                    statusCode = code;
                    message = text;
                }};
    }
};

class NetworkServiceRequests : public ::testing::Test {
protected:
    std::shared_ptr<tests::FakeHttpClient> http = std::make_shared<tests::FakeHttpClient>();
    engine::MainThreadDispatcher dispatcher;
    NetworkService service{
        NetworkServiceOptions{"127.0.0.1:8443", http, {nullptr, nullptr, &dispatcher, {}, {}}, [] {
                                  return std::string("u-1001");
                              }}};

    Outcome<GetRoomsResponseBody> rooms;

    void RequestRooms(const RequestHeaders& headers = {}) {
        service.RequestPost(
            RequestInfo<GetRoomsResponseBody, GetRoomsRequestBody>{RequestType::GetRooms, rooms.Handler(),
                                                                   GetRoomsRequestBody{"u-1001"}},
            headers);
    }
};

TEST_F(NetworkServiceRequests, TheAddressesAndTheEndpointTableAreFixed) {
    EXPECT_EQ(service.Domain(), "https://127.0.0.1:8443/api");
    EXPECT_EQ(service.WebsocketUrl(), "wss://127.0.0.1:8443/socket/socketcluster/?token=");
    const std::map<RequestType, std::string> expected = {
        {RequestType::GetRooms, "config/getRooms"},
        {RequestType::UserAuth, "auth/dev"},
        {RequestType::UpdateSettings, "updateSettings"},
        {RequestType::UpdateUserInfo, "userUpdates"},
        {RequestType::GetStoreItems, "config/getStoreItems"},
        {RequestType::CheckLevelUp, "checkLevelUp"},
        {RequestType::CheckNotifications, "checkNotifications"},
        {RequestType::MagicCardsOpened, "magicCardsOpened"},
        {RequestType::MagicCardsData, "magicCardsData"},
        {RequestType::FacebookAuth, "auth/fb"},
        {RequestType::AppleAuth, "auth/dev"},
        {RequestType::GoogleAuth, "auth/dev"},
        {RequestType::WheelData, "wheel/data"},
        {RequestType::WheelRolled, "wheel/rolled"},
        {RequestType::TryViewVideo, "try_view_video"},
        {RequestType::VideoViewed, "video_viewed"},
        {RequestType::GetOffers, "getOffers"},
        {RequestType::RateUs, "rateUs"},
        {RequestType::CustomDataSet, "customDataSet"},
    };
    EXPECT_EQ(service.Endpoints(), expected);
    EXPECT_EQ(static_cast<int>(RequestType::WheelData), 13);
    EXPECT_EQ(static_cast<int>(RequestType::CustomDataSet), 100);
}

TEST_F(NetworkServiceRequests, ARequestPostsItsJsonBodyWithOnlyTheContentTypeWhenNoHeadersAreGiven) {
    RequestRooms();
    ASSERT_EQ(http->sent.size(), 1u);
    const auto& request = http->sent[0].request;
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "https://127.0.0.1:8443/api/config/getRooms");
    EXPECT_EQ(request.headers, (Headers{{"Content-type", "application/json"}}));
    EXPECT_EQ(request.body, R"({"uid":"u-1001","zone":"dev"})");
    EXPECT_EQ(rooms.successes + rooms.failures, 0);
}

TEST_F(NetworkServiceRequests, AfterSignInEveryRequestCarriesTheBearerTokenBeforeTheCallersHeaders) {
    service.SetAuthorizationToken("eyJhbGciOiJIUzI1NiJ9.e30.sig");
    RequestRooms({{"Secret", "first"}, {"secret", "second"}});
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(http->sent[0].request.headers,
              (Headers{{"Content-type", "application/json"},
                       {"Authorization", "Bearer eyJhbGciOiJIUzI1NiJ9.e30.sig"},
                       {"Secret", "second"}}));
    service.SetAuthorizationToken("");
    RequestRooms();
    EXPECT_EQ(http->sent[1].request.headers, (Headers{{"Content-type", "application/json"}}));
}

TEST_F(NetworkServiceRequests, SuccessIsAnyTwoHundredStatusOrNotModified) {
    for (int status : {200, 201, 299, 304}) {
        SCOPED_TRACE(status);
        rooms = {};
        http->sent.clear();
        RequestRooms();
        http->Answer(0, status, "OK", R"({"Small":{"amount":100,"currency":"gold","minLevel":1}})");
        EXPECT_EQ(rooms.successes, 1);
        EXPECT_EQ(rooms.failures, 0);
        ASSERT_TRUE(rooms.answer.has_value());
        EXPECT_EQ(rooms.answer->Small, (match::RoomData{100, "gold", 1}));
    }
}

TEST_F(NetworkServiceRequests, AnEmptyNotModifiedAnswerReachesSuccessAsNone) {
    RequestRooms();
    http->Answer(0, 304, "Not Modified", "");
    EXPECT_EQ(rooms.successes, 1);
    EXPECT_FALSE(rooms.answer.has_value());
}

TEST_F(NetworkServiceRequests, OtherStatusesReachFailWithTheCodeAndTheReasonPhraseNotTheBody) {
    for (auto [status, reason] : std::vector<std::pair<int, std::string>>{{404, "Not Found"},
                                                                          {500, "Internal Server Error"},
                                                                          {302, "Found"},
                                                                          {199, "Odd"},
                                                                          {300, "Multiple"}}) {
        SCOPED_TRACE(status);
        rooms = {};
        http->sent.clear();
        RequestRooms();
        http->Answer(0, status, reason, R"({"error":"details in the body"})");
        EXPECT_EQ(rooms.successes, 0);
        EXPECT_EQ(rooms.failures, 1);
        EXPECT_EQ(rooms.statusCode, status);
        EXPECT_EQ(rooms.message, reason);
    }
}

TEST_F(NetworkServiceRequests, ARequestThatEndsWithoutAnyAnswerReportsFailWithStatusZero) {
    RequestRooms();
    http->EndWithoutAnswer(0, "connection refused");
    EXPECT_EQ(rooms.failures, 1);
    EXPECT_EQ(rooms.statusCode, 0);
    EXPECT_EQ(rooms.message, "connection refused");
}

TEST_F(NetworkServiceRequests, ARequestTypeWithoutAnEndpointFailsAtOnceWithoutTraffic) {
    service.RequestPost(RequestInfo<GetRoomsResponseBody, GetRoomsRequestBody>{
        static_cast<RequestType>(12), rooms.Handler(), {"u-1001"}});
    EXPECT_TRUE(http->sent.empty());
    EXPECT_EQ(rooms.failures, 1);
    EXPECT_EQ(rooms.statusCode, 0);
}

TEST_F(NetworkServiceRequests, AnAnswerThatDoesNotDecodeIsLoggedAndCallsNeitherHandler) {
    Outcome<CheckLevelupResponseBody> levels;
    engine::LogCapture log;
    for (const char* answer : {R"({"level":8,"prize":[]})", "<html>busy</html>", R"([{"level":"eight"}])"}) {
        SCOPED_TRACE(answer);
        http->sent.clear();
        service.RequestPost(RequestInfo<CheckLevelupResponseBody, CheckLevelupRequestBody>{
            RequestType::CheckLevelUp, levels.Handler(), {"u-1001"}});
        http->Answer(0, 200, "OK", answer);
    }
    EXPECT_EQ(levels.successes, 0);
    EXPECT_EQ(levels.failures, 0);
    EXPECT_TRUE(log.Contains("Request answer could not be read: https://127.0.0.1:8443/api/checkLevelUp"));

    http->sent.clear();
    service.RequestPost(RequestInfo<CheckLevelupResponseBody, CheckLevelupRequestBody>{
        RequestType::CheckLevelUp, levels.Handler(), {"u-1001"}});
    http->Answer(0, 200, "OK", "[]");
    EXPECT_EQ(levels.successes, 1);
    ASSERT_TRUE(levels.answer.has_value());
    EXPECT_TRUE(levels.answer->empty());
}

TEST_F(NetworkServiceRequests, TwoRequestsOfOneTypeEachHearTheirOwnAnswerInWhateverOrderTheyArrive) {
    Outcome<CustomDataSetResponseBody> first;
    Outcome<CustomDataSetResponseBody> second;
    service.RequestPost(
        RequestInfo<CustomDataSetResponseBody, CustomDataSetRequestBody>{
            RequestType::CustomDataSet, first.Handler(), {"u-1001", "gold", 10}},
        {{"Secret", "debug-secret"}});
    service.RequestPost(
        RequestInfo<CustomDataSetResponseBody, CustomDataSetRequestBody>{
            RequestType::CustomDataSet, second.Handler(), {"u-1001", "gold", 20}},
        {{"Secret", "debug-secret"}});
    ASSERT_EQ(http->sent.size(), 2u);
    EXPECT_EQ(http->sent[1].request.body, R"({"userId":"u-1001","type":"gold","value":20})");
    http->Answer(1, 500, "Internal Server Error", "");
    http->Answer(0, 200, "OK", R"({"success":true})");
    EXPECT_EQ(first.successes, 1);
    EXPECT_TRUE(first.answer->success);
    EXPECT_EQ(first.failures, 0);
    EXPECT_EQ(second.successes, 0);
    EXPECT_EQ(second.statusCode, 500);
}

TEST_F(NetworkServiceRequests, HandlersMayBeLeftUnsetAndTheTrafficLogNeverShowsTheSessionToken) {
    engine::LogCapture log;
    service.SetAuthorizationToken("eyJhbGciOiJIUzI1NiJ9.secret-session.sig");
    service.RequestPost(
        RequestInfo<GetRoomsResponseBody, GetRoomsRequestBody>{RequestType::GetRooms, {}, {"u-1001"}});
    service.RequestPost(
        RequestInfo<GetRoomsResponseBody, GetRoomsRequestBody>{RequestType::GetRooms, {}, {"u-1001"}});
    http->Answer(0, 200, "OK", R"({"jwt":"eyJhbGciOiJIUzI1NiJ9.secret-session.sig"})");
    http->Answer(1, 401, "Unauthorized", "");
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("secret-session"), std::string::npos) << line.text;
    }
}

} // namespace
} // namespace cardroom::net
