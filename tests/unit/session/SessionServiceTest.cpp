#include "session/SessionService.h"
#include "engine/log/Log.h"
#include "engine/settings/Settings.h"
#include "net/NetworkService.h"
#include "session/ProfileModel.h"
#include "session/SettingsModel.h"

#include "support/FakeHttpClient.h"
#include "unit/session/SessionFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cardroom::session {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kSecret = "0123456789abcdefghijABCDEFGHIJ01";

std::string AuthenticationAnswer(bool isNewUser, const std::string& avatarUrl = "") {
    return std::string(R"({"jwt":"eyJhbGciOi.session.jwt","userId":"u-42","name":"Ada","avatarUrl":")") +
           avatarUrl + R"(","playerLevel":{"level":1,"xp":0,"edge":100},)" +
           R"("settings":{"sound":true,"music":true,"vibartion":false,"messages":true,"language":"en"},)" +
           R"("isNewUser":)" + (isNewUser ? "true" : "false") + "}";
}

class SessionServiceTest : public ::testing::Test {
protected:
    SessionServiceTest() {
        settings.server.debugSecret = kSecret;
        service.Initialize();
        subscriptions += service.OnAuthorized(
            [this](const net::AuthenticateResponseBody& response) { authorized.push_back(response.userId); });
        subscriptions += service.OnFailedToAuthorize([this] { ++failedToAuthorize; });
    }
    ~SessionServiceTest() override { service.Dispose(); }

    const platform::HttpRequest& Sent(std::size_t index) const { return http->sent.at(index).request; }
    engine::json::Value SentBody(std::size_t index) const {
        return *engine::json::ParseText(Sent(index).body);
    }

    // Signs in an existing player so that the profile has a user.
    void SignIn(const std::string& answer = AuthenticationAnswer(false)) {
        service.Authorize(SignInType::Editor, "EAAtoken", "", "", "");
        const std::size_t index = http->sent.size() - 1;
        http->Answer(index, 200, "OK", answer);
        profile.Initialize(engine::json::Parse<net::AuthenticateResponseBody>(answer).value());
    }

    std::shared_ptr<tests::FakeHttpClient> http = std::make_shared<tests::FakeHttpClient>();
    std::shared_ptr<tests::FakeHttpClient> pictures = std::make_shared<tests::FakeHttpClient>();
    engine::MainThreadDispatcher dispatcher;
    net::NetworkService network{
        net::NetworkServiceOptions{"127.0.0.1:8443", http, {nullptr, nullptr, &dispatcher, {}, {}}, [this] {
                                       return profile.UserId();
                                   }}};
    ProfileModel profile;
    SettingsModel settingsModel;
    engine::Settings settings;
    test::FakeTextureLoader textures;
    SessionService service{network, profile, settingsModel, settings, pictures, &textures};
    std::vector<std::string> authorized;
    int failedToAuthorize = 0;
    engine::DisposableGroup subscriptions;
};

TEST_F(SessionServiceTest, EachSignInKindSendsItsRowOfTheAuthenticationTable) {
    struct Row {
        SignInType type;
        std::string path;
        std::string body;
    };
    const std::vector<Row> rows = {
        {SignInType::Editor, "auth/fb",
         R"({"uid":"","zone":"fb","access_token":"tok","name":"","avatarUrl":""})"},
        {SignInType::Facebook, "auth/fb",
         R"({"uid":"fb-1","zone":"fb","access_token":"tok","name":"Ada","avatarUrl":"https://p.test/1"})"},
        {SignInType::Apple, "auth/dev",
         R"({"uid":null,"zone":"apple","access_token":"tok","name":null,"avatarUrl":"https://p.test/1"})"},
        {SignInType::Google, "auth/dev",
         R"({"uid":"fb-1","zone":"google","access_token":"tok","name":"Ada","avatarUrl":"https://p.test/1"})"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const bool editor = row.type == SignInType::Editor;
        service.Authorize(row.type, "tok", editor ? "" : "fb-1", editor ? "" : "Ada",
                          editor ? "" : "https://p.test/1");

        EXPECT_EQ(Sent(i).url, "https://127.0.0.1:8443/api/" + row.path) << SignInTypeName(row.type);
        auto body = SentBody(i);
        EXPECT_TRUE(body["device"].is_object());
        body.erase("device");
        EXPECT_EQ(body, *engine::json::ParseText(row.body)) << SignInTypeName(row.type);
        EXPECT_EQ(profile.AccessToken(), "tok");
    }
    EXPECT_THROW(service.Authorize(static_cast<SignInType>(9), "tok", "", "", ""), std::out_of_range);
}

TEST_F(SessionServiceTest, ANewUsersLanguageIsSentBeforeTheAuthorizedEventWithTheAnswersUser) {
    settingsModel.Language().SetValue(session::LocalizationLanguage::Russian);
    service.Authorize(SignInType::Editor, "EAAtoken", "", "", "");
    http->Answer(0, 200, "OK", AuthenticationAnswer(true));

    ASSERT_EQ(http->sent.size(), 2u);
    EXPECT_EQ(Sent(1).url, "https://127.0.0.1:8443/api/updateSettings");
    EXPECT_EQ(Sent(1).body, R"({"userId":"u-42","setting":"language","value":"ru"})");
    EXPECT_EQ(Sent(1).headers, (Headers{{"Content-type", "application/json"},
                                        {"Authorization", "Bearer eyJhbGciOi.session.jwt"}}))
        << "the session token goes with every request after authentication";
    EXPECT_EQ(authorized, (std::vector<std::string>{"u-42"}));
}

TEST_F(SessionServiceTest, AKnownUserSendsNoSettingsUpdate) {
    service.Authorize(SignInType::Google, "id-token", "g-1", "Ada", "");
    http->Answer(0, 200, "OK", AuthenticationAnswer(false));

    EXPECT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(authorized.size(), 1u);
    EXPECT_EQ(failedToAuthorize, 0);
}

TEST_F(SessionServiceTest, ARefusedOrUnansweredAuthenticationRaisesTheFailure) {
    engine::LogCapture log;
    service.Authorize(SignInType::Facebook, "EAAtoken", "fb-1", "Ada", "");
    service.Authorize(SignInType::Facebook, "EAAtoken", "fb-1", "Ada", "");
    http->Answer(0, 400, "Bad Request", R"({"error":"no"})");
    http->EndWithoutAnswer(1, "connection refused");

    EXPECT_EQ(failedToAuthorize, 2);
    EXPECT_TRUE(authorized.empty());
    EXPECT_TRUE(log.Contains("Authentication failed: 400"));
    EXPECT_FALSE(log.Contains("EAAtoken")) << "the provider token never reaches the log";
}

TEST_F(SessionServiceTest, GiveCoinsAddsTenThousandGoldOnlyWhenTheServerSaysSuccess) {
    SignIn();
    struct Case {
        int status;
        std::string answer;
        int goldAfter;
        bool logsFailure;
    };
    profile.Gold().SetValue(500);
    const std::vector<Case> cases = {{200, R"({"success":true})", 10500, false},
                                     {200, R"({"success":false})", 10500, false},
                                     {200, "{}", 10500, false},
                                     {403, R"({"error":"secret"})", 10500, true}};
    for (const Case& c : cases) {
        engine::LogCapture log;
        service.GiveCoins();
        const std::size_t index = http->sent.size() - 1;
        EXPECT_EQ(Sent(index).url, "https://127.0.0.1:8443/api/customDataSet");
        EXPECT_EQ(Sent(index).body, R"({"userId":"u-42","type":"gold","value":0})");
        EXPECT_EQ(Sent(index).headers.back(), (std::pair<std::string, std::string>{"Secret", kSecret}));

        http->Answer(index, c.status, "", c.answer);

        EXPECT_EQ(profile.Gold().Value(), c.goldAfter) << c.answer;
        EXPECT_EQ(log.Contains("Failed To Give Coins"), c.logsFailure) << c.answer;
    }
}

TEST_F(SessionServiceTest, TheWheelAndVideoSwitchesLogWhatTheServerSaid) {
    SignIn();
    engine::LogCapture log;
    service.SetWheel();
    service.SetVideo();
    service.SetWheel();
    service.SetVideo();
    EXPECT_EQ(SentBody(1)["type"], "setWheel");
    EXPECT_EQ(SentBody(1)["value"], 10000);
    EXPECT_EQ(SentBody(2)["type"], "setVideo");
    http->Answer(1, 200, "OK", R"({"success":true})");
    http->Answer(2, 200, "OK", R"({"success":true})");
    http->Answer(3, 500, "Internal Server Error", "");
    http->Answer(4, 500, "Internal Server Error", "");

    EXPECT_TRUE(log.Contains("wheel is set"));
    EXPECT_TRUE(log.Contains("video is set"));
    EXPECT_TRUE(log.Contains("Failed To Activate Wheel"));
    EXPECT_TRUE(log.Contains("Failed To Activate Video"));
}

TEST_F(SessionServiceTest, UpdateUserRefreshesTheProfileAndPassesAFailureOn) {
    SignIn();
    int failures = 0;
    service.UpdateUser([&] { ++failures; });
    service.UpdateUser([&] { ++failures; });
    EXPECT_EQ(Sent(1).body, R"({"userId":"u-42","jwt":"eyJhbGciOi.session.jwt"})");

    http->Answer(1, 200, "OK", R"({"wins":2,"total":9,"gold":77,"level":3})");
    http->Answer(2, 401, "Unauthorized", "");

    EXPECT_EQ(profile.TotalPlayedGamesCount(), 9);
    EXPECT_EQ(profile.Gold().Value(), 77);
    EXPECT_EQ(profile.Level().Value(), 3);
    EXPECT_EQ(failures, 1);
}

TEST_F(SessionServiceTest, SettingsAndWheelReportsGoForTheProfilesUser) {
    SignIn();
    int rolled = 0;
    service.UpdateSettings("vibration", true);
    service.UpdateSettings<std::string>("language", "en");
    service.SendWheelRolledRequest([&] { ++rolled; });
    http->Answer(3, 200, "OK", "{}");

    EXPECT_EQ(Sent(1).body, R"({"userId":"u-42","setting":"vibration","value":true})");
    EXPECT_EQ(Sent(2).body, R"({"userId":"u-42","setting":"language","value":"en"})");
    EXPECT_EQ(Sent(3).url, "https://127.0.0.1:8443/api/wheel/rolled");
    EXPECT_EQ(rolled, 1);
}

TEST_F(SessionServiceTest, ThePictureOfEveryNewAbsoluteAddressIsDownloadedAndDecoded) {
    SignIn(AuthenticationAnswer(false, "https://pictures.test/ada.png"));
    test::DrainAll(dispatcher);
    // The avatar is observed on the program's dispatcher.
    engine::MainThreadDispatcher::Main().Drain();

    ASSERT_EQ(pictures->sent.size(), 1u);
    EXPECT_EQ(pictures->sent[0].request.method, "GET");
    EXPECT_EQ(pictures->sent[0].request.url, "https://pictures.test/ada.png");
    EXPECT_TRUE(service.IsDownloadingTexture());
    pictures->Answer(0, 404, "Not Found", "PNG-bytes");
    EXPECT_FALSE(service.IsDownloadingTexture());
    auto texture = std::dynamic_pointer_cast<test::FakeTexture>(profile.ProfileTexture().Value());
    ASSERT_NE(texture, nullptr) << "the status is not consulted; the bytes are";
    EXPECT_EQ(texture->bytes, "PNG-bytes");

    for (const std::string url : {"", "ftp://pictures.test/x.png", "/a/photo.jpg", "file:///etc/passwd"}) {
        profile.AvatarUrl().SetValue(url);
        engine::MainThreadDispatcher::Main().Drain();
    }
    EXPECT_EQ(pictures->sent.size(), 1u) << "only absolute http and https addresses are fetched";
    EXPECT_EQ(profile.ProfileTexture().Value(), texture) << "nothing clears the picture";

    profile.AvatarUrl().SetValue("http://pictures.test/other.png");
    engine::MainThreadDispatcher::Main().Drain();
    ASSERT_EQ(pictures->sent.size(), 2u);
    pictures->Answer(1, 200, "OK", "<html>not a picture</html>");
    EXPECT_EQ(profile.ProfileTexture().Value(), texture);
    pictures->EndWithoutAnswer(1, "ignored");

    profile.AvatarUrl().SetValue("https://unreachable.test/x.png");
    engine::MainThreadDispatcher::Main().Drain();
    ASSERT_EQ(pictures->sent.size(), 3u);
    engine::LogCapture log;
    pictures->EndWithoutAnswer(2, "connection refused");
    EXPECT_FALSE(service.IsDownloadingTexture()) << "a download that got no answer is over";
    const auto lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto& line) { return line.text.find("could not be fetched") != std::string::npos; }),
              1);
    EXPECT_EQ(profile.ProfileTexture().Value(), texture);
}

} // namespace
} // namespace cardroom::session
