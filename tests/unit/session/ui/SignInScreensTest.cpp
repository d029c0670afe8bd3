/*
 * Plays the loading scene's sign-in on screen, from the language choice or a stored sign-in to an
 * authorized session. A test first prepares settings and stored files, then Begin() builds the
 * scene, and in nearly all of them coordinator->Start() sets the sign-in going. Taps and frames
 * move it on until a request appears in http->sent, which the test answers by its index. The
 * coordinator's state, the loading view and the stored data then show where the sign-in went,
 * including retries after a refusal or an unreachable server.
 */
#include "engine/log/Log.h"

#include <fstream>

#include "unit/session/ui/SignInScreensFixture.h"

namespace cardroom::session::test {
namespace {

using session::LocalizationLanguage;

// Nothing is stored beforehand, so the coordinator has to open the language screen.
class FirstStart : public SignInScreensFixture {};

TEST_F(FirstStart, TheLanguageScreenSetsTheLanguageAndLeadsToTheLoginScreen) {
    Begin();
    coordinator->Start();
    RunFrames(3);
    ASSERT_TRUE(IsShown("LanguageSelectionScreen"));
    EXPECT_EQ(coordinator->CurrentState(), SignInCoordinator::State::ChoosingSignIn);
    EXPECT_FALSE(LoadingDrawn()) << "the loading view stops drawing while the screens are up";
    Screenshots("language_en");
    SwitchLanguage(LocalizationLanguage::Russian);
    Screenshots("language_ru");
    // Back to English before the tap, so that choosing Russian is a real change.
    SwitchLanguage(LocalizationLanguage::English);
    engine::LogCapture log;

    Tap(*Screen("LanguageSelectionScreen")->Find("Russian"));
    // The language and its text table are awaited together, because the new texts may arrive some
    // frames after the choice.
    ASSERT_TRUE(loop.RunUntil(
        [] {
            return lobby::LocalizationController::HasTable() &&
                   lobby::LocalizationController::Language() == LocalizationLanguage::Russian;
        },
        engine::Seconds(5)));
    RunFrames(3);

    EXPECT_TRUE(log.Contains("Selected Language: Russian"));
    EXPECT_EQ(settingsModel.Language().Value(), LocalizationLanguage::Russian);
    EXPECT_TRUE(IsShown("LoginScreen(Android)")) << "the login screen replaces the language screen";
    EXPECT_FALSE(IsShown("LanguageSelectionScreen"));
    EXPECT_TRUE(http->sent.empty()) << "the choice reaches the server only after authentication";
    Screenshots("login_android_ru");
    SwitchLanguage(LocalizationLanguage::English);
    Screenshots("login_android_en");
}

// Places the iOS template straight under the screen layer without starting the coordinator, so
// this template can be tested whatever platform the test runs on.
TEST_F(FirstStart, TheIPhoneTemplateOffersAppleInsteadOfGoogle) {
    Begin();
    engine::InstantiationPlacement placement;
    placement.parent = &sceneContext.Resolve<ui::LayerContainer>().GetLayer(ui::ViewType::Screen).Transform();
    engine::Node* node = catalogue.InstantiateNow("LoginScreen(iOS)", placement);
    ASSERT_NE(node, nullptr);
    RunFrames(1);
    auto* screen = node->GetComponent<LoginScreen>();
    ASSERT_NE(screen, nullptr);

    EXPECT_NE(screen->ButtonOf(SignInType::Apple), nullptr);
    EXPECT_NE(screen->ButtonOf(SignInType::Facebook), nullptr);
    EXPECT_EQ(screen->ButtonOf(SignInType::Google), nullptr);
    // Begin() shows the loading view and the coordinator that would stop its drawing is not
    // started, so the test does it by hand.
    loading->SetCanvasEnabled(false);
    std::vector<SignInType> pressed;
    // Declared after pressed, so the subscription goes first when the test ends and its handler
    // cannot outlive the vector it refers to.
    auto subscription = screen->OnSignInButtonClicked([&](SignInType type) { pressed.push_back(type); });
    Tap(screen->ButtonOf(SignInType::Apple)->GetNode());
    EXPECT_EQ(pressed, (std::vector<SignInType>{SignInType::Apple}));
    Screenshots("login_ios_en");
    SwitchLanguage(LocalizationLanguage::Russian);
    Screenshots("login_ios_ru");
}

TEST_F(FirstStart, TheEditorButtonAuthenticatesAndANewUsersLanguageFollowsTheAnswer) {
    Begin();
    coordinator->Start();
    RunFrames(3);
    Tap(*Screen("LanguageSelectionScreen")->Find("Russian"));
    RunFrames(10);
    engine::Node* editor = Screen("LoginScreen(Android)")->Find("Editor");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->ActiveInHierarchy()) << "test builds show the developer sign-in";

    Tap(*editor);

    ASSERT_EQ(http->sent.size(), 1u);
    // The editor's token is sent to the Facebook address with zone "fb". The uid is empty because
    // the editor flow raises an empty user id.
    EXPECT_EQ(Sent(0).url, "https://127.0.0.1:8443/api/auth/fb");
    EXPECT_NE(Sent(0).body.find(R"("uid":"","zone":"fb")"), std::string::npos) << Sent(0).body;
    EXPECT_TRUE(LoadingDrawn());
    RunFrames(3);
    EXPECT_FALSE(IsShown("LoginScreen(Android)")) << "the screen layer is closed";
    auto stored = data.MakeMapper();
    stored->LoadData();
    EXPECT_TRUE(stored->Data().isSignedIn);
    EXPECT_EQ(stored->Data().signInType, SignInType::Editor);

    // Read before the answer, since the last check measures the step of 0.2 that authentication
    // adds.
    const float progress = loading->Progress();
    // The answer says a new user with "en", although Russian was tapped. That conflict makes the
    // second request carry "ru" and keeps the local choice.
    http->Answer(0, 200, "OK", Answer(true, "en"));

    ASSERT_EQ(http->sent.size(), 2u);
    EXPECT_EQ(Sent(1).body, R"({"userId":"u-42","setting":"language","value":"ru"})");
    EXPECT_EQ(coordinator->CurrentState(), SignInCoordinator::State::Authorized);
    EXPECT_EQ(profile.UserId(), "u-42");
    EXPECT_EQ(profile.Gold().Value(), 2500);
    EXPECT_EQ(settingsModel.Language().Value(), LocalizationLanguage::Russian)
        << "a new player keeps the language he picked (and sent); the answer still has the server's default";
    EXPECT_EQ(lobby::LocalizationController::Language(), LocalizationLanguage::Russian);
    ASSERT_EQ(sockets->connections.size(), 0u) << "the socket opens on the transport thread";
    sockets->RunPending();
    ASSERT_EQ(sockets->connections.size(), 1u);
    // The token in the socket's address is the jwt of the authentication answer, not the
    // provider's token.
    EXPECT_EQ(sockets->connections[0]->url,
              "wss://127.0.0.1:8443/socket/socketcluster/?token=eyJhbGciOi.jwt.of-u42");
    EXPECT_FLOAT_EQ(loading->Progress(), progress + 0.2f);
}

TEST_F(FirstStart, AFailedOrCancelledProviderLeavesTheLoginScreenForAnotherChoice) {
    settings.identity.googleOutcome = "fail";
    settings.identity.facebookOutcome = "cancel";
    Begin();
    coordinator->Start();
    RunFrames(3);
    Tap(*Screen("LanguageSelectionScreen")->Find("English"));
    RunFrames(5);

    Tap(*Screen("LoginScreen(Android)")->Find("Google"));
    // Looks the screen up again after Google's failure, so this tap already needs the login screen
    // to have survived it. The cancel must leave it open as well.
    Tap(*Screen("LoginScreen(Android)")->Find("Facebook"));

    EXPECT_TRUE(IsShown("LoginScreen(Android)"));
    EXPECT_TRUE(http->sent.empty());
    EXPECT_FALSE(LoadingDrawn());
}

TEST_F(FirstStart, TwoQuickPressesMakeTwoFlowsThatBothAuthenticate) {
    Begin();
    coordinator->Start();
    RunFrames(3);
    Tap(*Screen("LanguageSelectionScreen")->Find("English"));
    RunFrames(5);
    // Both buttons are looked up before any press, because a successful sign-in closes the screen
    // they belong to.
    engine::Node& google = *Screen("LoginScreen(Android)")->Find("Google");
    engine::Node& editor = *Screen("LoginScreen(Android)")->Find("Editor");

    // Both presses land in one frame, before either provider has answered.
    ASSERT_TRUE(backend.InjectTapOn(google));
    ASSERT_TRUE(backend.InjectTapOn(editor));
    RunFrames(5);

    ASSERT_EQ(http->sent.size(), 2u) << (http->sent.empty() ? "" : Sent(0).url);
    // Two different addresses show that both providers got through. Their order is left open,
    // since the two do not answer at the same moment.
    EXPECT_NE(Sent(0).url, Sent(1).url) << Sent(0).url;
    EXPECT_FALSE(IsShown("LoginScreen(Android)"));
}

class LaterStart : public SignInScreensFixture {
protected:
    // Saves through a mapper of its own, so the scene can learn of the sign-in only from the file.
    // Call it before Begin(), which sets up the scene's mapper.
    void StoreEditorSignIn() {
        auto mapper = data.MakeMapper();
        mapper->LoadData();
        mapper->Data().isSignedIn = true;
        mapper->Data().signInType = SignInType::Editor;
        mapper->Data().accessToken = settings.editorDevelopmentToken;
        mapper->SaveData();
    }
};

TEST_F(LaterStart, AStoredSignInAuthenticatesWithoutTheScreens) {
    StoreEditorSignIn();
    Begin();

    coordinator->Start();
    RunFrames(3);

    EXPECT_FALSE(IsShown("LanguageSelectionScreen"));
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(Sent(0).url, "https://127.0.0.1:8443/api/auth/fb");
    EXPECT_EQ(loading->Message(), "Signing in…");
    // The opposite of the new user's case: isNewUser is false, so the server's "ru" wins over the
    // local language and no setting is sent back.
    http->Answer(0, 200, "OK", Answer(false, "ru"));
    EXPECT_EQ(http->sent.size(), 1u) << "a known user sends no language";
    EXPECT_EQ(coordinator->CurrentState(), SignInCoordinator::State::Authorized);
    EXPECT_EQ(settingsModel.Language().Value(), LocalizationLanguage::Russian);
    ASSERT_TRUE(loop.RunUntil([] { return lobby::LocalizationController::HasTable(); }, engine::Seconds(5)));
    EXPECT_EQ(lobby::LocalizationController::Language(), LocalizationLanguage::Russian)
        << "the texts follow the language the server kept";
}

TEST_F(LaterStart, AStoredSignInThatFailsFallsBackToTheLanguageScreen) {
    // The stored kind is Google and its provider cancels. No button was pressed, so the player
    // gets the first screen instead of an error.
    settings.identity.googleOutcome = "cancel";
    {
        auto mapper = data.MakeMapper();
        mapper->LoadData();
        mapper->Data().isSignedIn = true;
        mapper->Data().signInType = SignInType::Google;
        mapper->SaveData();
    }
    Begin();
    engine::LogCapture log;

    coordinator->Start();
    RunFrames(3);

    EXPECT_TRUE(IsShown("LanguageSelectionScreen"));
    EXPECT_TRUE(http->sent.empty());
    EXPECT_TRUE(log.Contains("The stored Google sign-in did not succeed"));
}

TEST_F(LaterStart, ACorruptStoredSignInIsKeptAsideAndTheStartIsAFirstStart) {
    { std::ofstream(data.SignInFile(), std::ios::binary) << R"({"isSignedIn":true,"signInType":)"; }
    // Listens from before Begin(), so the message is caught whichever step reads the file. The
    // JSON above stops before the value of signInType and cannot be parsed.
    engine::LogCapture log;
    Begin();

    coordinator->Start();
    RunFrames(3);

    EXPECT_TRUE(IsShown("LanguageSelectionScreen"));
    EXPECT_TRUE(http->sent.empty());
    EXPECT_TRUE(std::filesystem::exists(data.folder / "SignInData.json.bad"));
    EXPECT_TRUE(log.Contains("starting as a first run"));
}

TEST_F(LaterStart, ARefusedAuthenticationShowsItsMessageWithARetryButton) {
    StoreEditorSignIn();
    Begin();
    coordinator->Start();
    RunFrames(2);

    // A 403 is an answer, so the coordinator stops in Failed and waits for the player; it does not
    // count down to a new try as it does when no answer comes.
    http->Answer(0, 403, "Forbidden", R"({"error":"refused"})");
    RunFrames(2);

    EXPECT_EQ(coordinator->CurrentState(), SignInCoordinator::State::Failed);
    EXPECT_EQ(loading->Message(), "Could not sign in. Check your connection and try again.");
    ASSERT_NE(coordinator->RetryPanel(), nullptr);
    EXPECT_TRUE(coordinator->RetryPanel()->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(LoadingDrawn());
    Screenshots("retry_en");
    SwitchLanguage(LocalizationLanguage::Russian);
    // Sets the message again in Russian for the screenshot, as the text already shown was fetched
    // in English.
    loading->SetMessage(lobby::LocalizationController::GetLocalizedTextByKey("loading.sign_in_failed"));
    Screenshots("retry_ru");

    Tap(coordinator->RetryPanel()->GetNode());

    ASSERT_EQ(http->sent.size(), 2u) << "the stored sign-in runs again";
    EXPECT_FALSE(coordinator->RetryPanel()->GetNode().ActiveSelf());
    // The retry made a second request, so its answer goes to index 1; index 0 was already refused.
    http->Answer(1, 200, "OK", Answer(false));
    EXPECT_EQ(coordinator->CurrentState(), SignInCoordinator::State::Authorized);
}

// The pause doubles after each try without an answer: 1 s, 2 s, then 4 s next. Authorization sets
// it back to 1 s.
TEST_F(LaterStart, AnUnreachableServerIsTriedAgainWithGrowingPausesAndSaysSo) {
    StoreEditorSignIn();
    Begin();
    coordinator->Start();
    RunFrames(2);

    http->EndWithoutAnswer(0, "connection refused");
    EXPECT_EQ(coordinator->CurrentState(), SignInCoordinator::State::WaitingForServer);
    EXPECT_EQ(loading->Message(), "The server cannot be reached. Trying again in 1 s…");
    // Slightly more than the pause of 1 s, so the second request is certain to be out.
    RunFor(1.1);
    ASSERT_EQ(http->sent.size(), 2u);

    http->EndWithoutAnswer(1, "connection refused");
    EXPECT_EQ(loading->Message(), "The server cannot be reached. Trying again in 2 s…");
    // 1.1 s of the 2 s pause leave 0.9 s, which the message rounds up to 1 s, and no request goes
    // out yet. The next 1.0 s bring the total to 2.1 s and the third request.
    RunFor(1.1);
    EXPECT_EQ(loading->Message(), "The server cannot be reached. Trying again in 1 s…");
    EXPECT_EQ(http->sent.size(), 2u);
    RunFor(1.0);
    ASSERT_EQ(http->sent.size(), 3u);
    // Already 4 s while the third request is open: the delay for a next failure is set before its
    // outcome is known.
    EXPECT_EQ(coordinator->NextRetryDelay(), std::chrono::seconds(4));

    http->Answer(2, 200, "OK", Answer(false));
    EXPECT_EQ(coordinator->CurrentState(), SignInCoordinator::State::Authorized);
    EXPECT_EQ(coordinator->NextRetryDelay(), std::chrono::seconds(1));
}

} // namespace
} // namespace cardroom::session::test
