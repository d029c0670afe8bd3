/*
 * Drives the sign-in flows against scripted and desktop providers, then checks which outcome was
 * raised and what was stored. Run() builds a flow over the shared mapper, attaches the shared
 * Events and starts the flow, in that order, because a scripted provider answers before Run()
 * returns. The desktop providers queue their answers on a dispatcher instead, so those tests drain
 * it before they look at outcomes. Counters add up over the runs of one test unless it assigns a
 * fresh Events. The later tests cover the factory's choice of class and the Apple flow, which
 * raises nothing.
 */
#include "engine/di/Context.h"
#include "engine/log/Log.h"
#include "engine/settings/Settings.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"
#include "session/AppleSingInFlow.h"
#include "session/EditorSignInFlow.h"
#include "session/FacebookSignInFlow.h"
#include "session/GoogleSignInFlow.h"
#include "session/SignInFlowFactory.h"
#include "session/providers/DesktopFacebookSdk.h"
#include "session/providers/DesktopGoogleSignIn.h"
#include "session/providers/LocalIdentityStore.h"

#include "unit/session/SessionFixtures.h"

#include <gtest/gtest.h>

namespace cardroom::session {
namespace {

using test::DataFolder;

// What one run of a flow raised.
struct Events {
    std::vector<SignedInEventArgs> successes;
    int failures = 0;
    int cancels = 0;
    engine::DisposableGroup subscriptions;

    // The handlers capture this, so the Events must stay at one address while it is subscribed.
    // Call it before the flow runs, or an answer given at once is missed.
    void Listen(ISignInFlow& flow) {
        subscriptions += flow.OnSuccess([this](const SignedInEventArgs& args) { successes.push_back(args); });
        subscriptions += flow.OnFail([this] { ++failures; });
        subscriptions += flow.OnCancel([this] { ++cancels; });
    }
    // Sums the three kinds of outcome: 0 means no answer yet, and 1 after a single run rules out a
    // second outcome next to the expected one.
    int Count() const { return static_cast<int>(successes.size()) + failures + cancels; }
};

// A Facebook login that counts what it is asked and answers as told.
class ScriptedFacebookSdk final : public IFacebookSdk {
public:
    // The switches and graphAnswer are set before the run; the counters and recorded arguments
    // below are read after it.
    bool initializes = true;
    bool logsIn = true;
    engine::json::Value graphAnswer = {{"first_name", "Ada"}, {"id", "fb-77"}};
    int inits = 0, activations = 0, logins = 0, graphRequests = 0;
    std::vector<std::string> permissions;
    std::string query;

    bool IsInitialized() const override { return _initialized; }
    // Calls done even when initializes is false, so a failed start shows up solely through
    // IsInitialized().
    void Init(InitCallback done, HideCallback) override {
        ++inits;
        _initialized = initializes;
        done();
    }
    void ActivateApp() override { ++activations; }
    void LogInWithReadPermissions(const std::vector<std::string>& asked, LoginCallback callback) override {
        ++logins;
        permissions = asked;
        // Set before the callback, because the flow may ask for IsLoggedIn() or the access token
        // from inside it.
        _loggedIn = logsIn;
        callback(FacebookLoginResult{!logsIn, ""});
    }
    bool IsLoggedIn() const override { return _loggedIn; }
    void API(const std::string& asked, FacebookHttpMethod, GraphCallback callback) override {
        ++graphRequests;
        query = asked;
        FacebookGraphResult result;
        result.ResultDictionary = graphAnswer;
        callback(result);
    }
    // There is a token only after a login that succeeded. Its text differs from the
    // "EAAstoredtoken" of StoreSignIn(), which lets a test tell a new login from a reused one.
    std::optional<FacebookAccessToken> CurrentAccessToken() const override {
        if (!_loggedIn) {
            return std::nullopt;
        }
        return FacebookAccessToken{"EAAnewfacebooktoken", "fb-77"};
    }

private:
    bool _initialized = false;
    bool _loggedIn = false;
};

// Gives the same answer to silent and interactive sign-in, so the two counters are what shows
// which way the flow took.
class ScriptedGoogleSignIn final : public IGoogleSignIn {
public:
    GoogleSignInTask answer;
    GoogleSignInConfiguration configuration;
    int silent = 0, interactive = 0;

    void Configure(const GoogleSignInConfiguration& given) override { configuration = given; }
    void SignInSilently(Completion completion) override {
        ++silent;
        completion(answer);
    }
    void SignIn(Completion completion) override {
        ++interactive;
        completion(answer);
    }
};

class SignInFlows : public ::testing::Test {
protected:
    SignInFlows() {
        settings.editorDevelopmentToken = "EAAdevelopmenttoken";
        settings.googleWebClientId = "web-client.apps.test";
        settings.identity.facebookGraphHost = "graph.pictures.test";
        mapper = data.MakeMapper();
        mapper->LoadData();
    }

    // Writes a complete earlier sign-in, dated daysAgo before the fixture's clock. The mapper's
    // data and the saved file then agree, so a flow on this mapper and a fresh reader start from
    // the same state.
    void StoreSignIn(SignInType type, double daysAgo) {
        SignInData& stored = mapper->Data();
        stored.isSignedIn = true;
        stored.signInType = type;
        stored.accessToken = "EAAstoredtoken";
        stored.userId = "fb-77";
        stored.name = "Ada";
        stored.imageUrl = "https://graph.pictures.test/fb-77/picture?width=256&height=256";
        stored.date.moment = data.clock.now;
        // Days may be fractions, and a floating-point duration does not convert implicitly to the
        // clock's own, hence the cast. 58.99 days become 5,096,736 seconds, 864 short of 59 days.
        stored.date.moment->time -= std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double, std::ratio<86400>>(daysAgo));
        mapper->SaveData();
    }

    // Takes its arguments by reference, so providers and stores must be named objects that outlive
    // the flow's work. The callers here drop the returned pointer, even with an answer still
    // queued, so the desktop tests also rely on a flow staying alive until it is answered.
    template <class TFlow, class... Args> std::shared_ptr<TFlow> Run(Args&... args) {
        auto flow = std::make_shared<TFlow>(*mapper, args...);
        events.Listen(*flow);
        flow->Run();
        return flow;
    }

    // Must stay ahead of identities: members are built in declaration order, and identities takes
    // its key store and folder from here.
    DataFolder data;
    engine::Settings settings;
    std::unique_ptr<SignInDataMapper> mapper;
    LocalIdentityStore identities{data.keyStore, data.folder.Path()};
    Events events;
};

TEST_F(SignInFlows, TheEditorSignsInWithTheDevelopmentTokenAndEmptyStringsAndStoresIt) {
    Run<EditorSignInFlow>(settings, identities);

    ASSERT_EQ(events.successes.size(), 1u);
    EXPECT_EQ(events.successes[0],
              (SignedInEventArgs{SignInType::Editor, "EAAdevelopmenttoken", "", "", ""}));
    // A second mapper reads the folder again, which proves the sign-in was saved and not merely
    // changed in the flow's own mapper.
    auto reader = data.MakeMapper();
    reader->LoadData();
    EXPECT_TRUE(reader->Data().isSignedIn);
    EXPECT_EQ(reader->Data().signInType, SignInType::Editor);
    EXPECT_EQ(reader->Data().accessToken, "EAAdevelopmenttoken");
    EXPECT_EQ(reader->Data().userId, "");
    EXPECT_EQ(reader->Data().date.moment, data.clock.now);
}

TEST_F(SignInFlows, WithoutADevelopmentTokenTheEditorUsesTheSameLocalTokenEveryTime) {
    // An empty development token is what sends the editor flow to the local identity store.
    settings.editorDevelopmentToken.clear();
    Run<EditorSignInFlow>(settings, identities);
    // A new store over the same key store and folder plays a later start: it can know the first
    // token only from what was saved, not from memory.
    LocalIdentityStore later(data.keyStore, data.folder.Path());
    Run<EditorSignInFlow>(settings, later);

    ASSERT_EQ(events.successes.size(), 2u);
    EXPECT_EQ(events.successes[0].AccessToken.size(), 64u);
    EXPECT_EQ(events.successes[0].AccessToken, events.successes[1].AccessToken);
}

TEST_F(SignInFlows, AnUnreadableLocalIdentityFileIsKeptAsideBeforeANewIdentityReplacesIt) {
    // The file names the player's local account: a damaged one is kept for recovery, not overwritten.
    const auto file = data.folder / LocalIdentityStore::FILE_NAME;
    // The JSON breaks off inside the nested object, so it cannot be parsed.
    ASSERT_TRUE(engine::AtomicFile::Write(file, "{\"editor\": {\"userId\": 7"));
    settings.editorDevelopmentToken.clear();

    Run<EditorSignInFlow>(settings, identities);

    ASSERT_EQ(events.successes.size(), 1u);
    EXPECT_EQ(events.successes[0].AccessToken.size(), 64u);
    // The copy put aside must hold the damaged text unchanged, otherwise nothing could be
    // recovered from it.
    EXPECT_EQ(engine::AtomicFile::Read(engine::KeyValueStore::BadPathFor(file)),
              std::optional<std::string>("{\"editor\": {\"userId\": 7"));
}

TEST_F(SignInFlows, AStoredFacebookSignInIsReusedUntilItIs59DaysOld) {
    struct Case {
        double daysAgo;
        bool reused;
    };
    // The limit is exclusive: 58.99 days still reuses the stored sign-in, while exactly 59 already
    // needs a login.
    for (const Case& c :
         {Case{0, true}, Case{58, true}, Case{58.99, true}, Case{59, false}, Case{120, false}}) {
        StoreSignIn(SignInType::Facebook, c.daysAgo);
        // Taken before the run, since a new login replaces the date.
        const std::string storedDate = mapper->Data().date.moment->ToIso8601();
        ScriptedFacebookSdk sdk;
        // Clears the counters of the previous case, so that one success per case can be asserted.
        events = {};

        Run<FacebookSignInFlow>(sdk, settings);

        ASSERT_EQ(events.successes.size(), 1u) << c.daysAgo << " days";
        // The app is activated on both paths, reused or not.
        EXPECT_EQ(sdk.activations, 1);
        if (c.reused) {
            EXPECT_EQ(sdk.logins, 0) << c.daysAgo << " days: no contact with Facebook";
            EXPECT_EQ(events.successes[0].AccessToken, "EAAstoredtoken");
            auto reader = data.MakeMapper();
            reader->LoadData();
            // If reuse renewed the date, a player who starts often would never reach the 59 days
            // and the old token would be kept on.
            EXPECT_EQ(reader->Data().date.moment->ToIso8601(), storedDate) << "the reuse keeps the old date";
        } else {
            EXPECT_EQ(sdk.logins, 1) << c.daysAgo << " days: a new login";
            EXPECT_EQ(events.successes[0].AccessToken, "EAAnewfacebooktoken");
        }
    }
}

TEST_F(SignInFlows, ANewFacebookLoginAsksForTheFirstNameAndStoresTheSignInWithThePicture) {
    ScriptedFacebookSdk sdk;

    Run<FacebookSignInFlow>(sdk, settings);

    EXPECT_EQ(sdk.inits, 1);
    EXPECT_EQ(sdk.permissions, (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_EQ(sdk.query, "/me?fields=first_name");
    ASSERT_EQ(events.successes.size(), 1u);
    // The graph answer holds no picture. The address is put together from the host in settings,
    // the user id fb-77 and a fixed size of 256 by 256.
    EXPECT_EQ(events.successes[0],
              (SignedInEventArgs{SignInType::Facebook, "EAAnewfacebooktoken", "Ada", "fb-77",
                                 "https://graph.pictures.test/fb-77/picture?width=256&height=256"}));
    EXPECT_EQ(mapper->Data().date.moment, data.clock.now);
    EXPECT_EQ(mapper->Data().name, "Ada");
}

TEST_F(SignInFlows, FacebookFailsWhenItCannotStartCancelsWithoutALoginAndFailsWithoutAFirstName) {
    // Init() calls back but leaves the SDK uninitialized, so the flow has to fail before it asks
    // for a login.
    ScriptedFacebookSdk broken;
    broken.initializes = false;
    Run<FacebookSignInFlow>(broken, settings);
    EXPECT_EQ(events.failures, 1);
    EXPECT_EQ(broken.logins, 0);

    // A declined login is a cancel, not a failure, and the name is never requested.
    ScriptedFacebookSdk declined;
    declined.logsIn = false;
    events = {};
    Run<FacebookSignInFlow>(declined, settings);
    EXPECT_EQ(events.cancels, 1);
    EXPECT_EQ(declined.graphRequests, 0);

    // Here the login succeeds and just first_name is absent. The total of 1 shows that no success
    // is raised besides the failure.
    ScriptedFacebookSdk nameless;
    nameless.graphAnswer = {{"id", "fb-77"}};
    events = {};
    Run<FacebookSignInFlow>(nameless, settings);
    EXPECT_EQ(events.failures, 1);
    EXPECT_EQ(events.Count(), 1);
    // The three runs share this mapper, so the check covers them together.
    EXPECT_FALSE(mapper->Data().isSignedIn) << "nothing stored";
}

TEST_F(SignInFlows, AStoredSignInOfAnotherProviderIsNeverReusedAsFacebook) {
    // One day old, well inside the 59-day limit, so the provider's kind is the one reason to log
    // in again.
    StoreSignIn(SignInType::Google, 1);
    ScriptedFacebookSdk sdk;

    Run<FacebookSignInFlow>(sdk, settings);

    EXPECT_EQ(sdk.logins, 1);
    ASSERT_EQ(events.successes.size(), 1u);
    EXPECT_EQ(events.successes[0].SignInType, SignInType::Facebook);
}

TEST_F(SignInFlows, GoogleSignsInSilentlyOnlyAfterAnEarlierSignInAndPassesTheWholePictureAddress) {
    ScriptedGoogleSignIn google;
    // Result lists the user id before the name, while SignedInEventArgs expects the name first;
    // the comparison below catches a swap.
    google.answer.Result = {"google-id-token", "g-5", "Ada Lovelace", "https://pictures.test/a/photo.jpg"};

    // With nothing stored, the first run is interactive and saves its sign-in. The second finds it
    // and goes the silent way, which makes one call of each kind.
    Run<GoogleSignInFlow>(google, settings);
    Run<GoogleSignInFlow>(google, settings);

    EXPECT_EQ(google.configuration.WebClientId, "web-client.apps.test");
    EXPECT_FALSE(google.configuration.UseGameSignIn);
    EXPECT_TRUE(google.configuration.RequestIdToken);
    EXPECT_EQ(google.interactive, 1);
    EXPECT_EQ(google.silent, 1);
    ASSERT_EQ(events.successes.size(), 2u);
    EXPECT_EQ(events.successes[0], (SignedInEventArgs{SignInType::Google, "google-id-token", "Ada Lovelace",
                                                      "g-5", "https://pictures.test/a/photo.jpg"}));
    EXPECT_EQ(mapper->Data().signInType, SignInType::Google);
}

TEST_F(SignInFlows, AFaultedGoogleSignInLogsItsMessagesAndFailsACancelledOneCancels) {
    ScriptedGoogleSignIn google;
    google.answer.IsFaulted = true;
    // The two inner texts are expected in the log joined without a separator, as "Exception:
    // NetworkError".
    google.answer.Exception = {"One or more errors occurred.", {"Network", "Error"}};
    engine::LogCapture log;

    Run<GoogleSignInFlow>(google, settings);
    // Resets the whole answer first; a leftover IsFaulted would blur which flag makes the second
    // run cancel.
    google.answer = {};
    google.answer.IsCanceled = true;
    Run<GoogleSignInFlow>(google, settings);

    EXPECT_EQ(events.failures, 1);
    EXPECT_EQ(events.cancels, 1);
    EXPECT_TRUE(events.successes.empty());
    EXPECT_TRUE(log.Contains("One or more errors occurred."));
    EXPECT_TRUE(log.Contains("Exception: NetworkError"));
}

TEST(SignInFlowFactory, MakesANewFlowOfTheKindsClassOnEveryCallAndRefusesOtherValues) {
    DataFolder data;
    engine::Settings settings;
    engine::MainThreadDispatcher dispatcher;
    engine::Context container("loading");
    // The factories capture data by reference and settings is bound as an existing instance, so
    // both are declared ahead of the container and outlive it.
    container.Bind<SignInDataMapper>().FromFactory([&](engine::Context&) { return data.MakeMapper(); });
    container.Bind<engine::Settings>().FromInstance(settings);
    container.Bind<LocalIdentityStore>().FromFactory([&](engine::Context&) {
        return std::make_shared<LocalIdentityStore>(data.keyStore, data.folder.Path());
    });
    container.Bind<DesktopFacebookSdk>().As<IFacebookSdk>();
    container.Bind<DesktopGoogleSignIn>().As<IGoogleSignIn>();
    container.Start();

    auto editor = SignInFlowFactory::GetSignInFlowByType(SignInType::Editor, container);
    EXPECT_NE(dynamic_cast<EditorSignInFlow*>(editor.get()), nullptr);
    EXPECT_NE(dynamic_cast<FacebookSignInFlow*>(
                  SignInFlowFactory::GetSignInFlowByType(SignInType::Facebook, container).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<AppleSingInFlow*>(
                  SignInFlowFactory::GetSignInFlowByType(SignInType::Apple, container).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<GoogleSignInFlow*>(
                  SignInFlowFactory::GetSignInFlowByType(SignInType::Google, container).get()),
              nullptr);
    // The first editor flow is still held here, so the two objects cannot share an address and the
    // comparison proves that a new one was made.
    EXPECT_NE(SignInFlowFactory::GetSignInFlowByType(SignInType::Editor, container), editor);
    try {
        // 7 names no kind of sign-in. The factory has to throw std::out_of_range naming the
        // argument; reaching the next line means it returned instead.
        SignInFlowFactory::GetSignInFlowByType(static_cast<SignInType>(7), container);
        ADD_FAILURE() << "no flow for 7";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("signInType"), std::string::npos);
    }
    container.Dispose();
}

// This flow is built without a mapper, so the fixture's Run() does not fit and the test subscribes
// and starts it by hand, in the same order.
TEST(AppleSingInFlow, RunRaisesNothing) {
    AppleSingInFlow flow;
    Events events;
    events.Listen(flow);
    flow.Run();
    EXPECT_EQ(events.Count(), 0);
}

// The desktop providers on their own: answers come later through the dispatcher, the identity stays the same
// across starts, and the settings' outcomes reach the flows' failure and cancel paths.
class DesktopProviders : public SignInFlows {
protected:
    engine::MainThreadDispatcher dispatcher;
};

TEST_F(DesktopProviders, FacebookAndGoogleSignInAsTheSameLocalPlayerOnEveryStart) {
    DesktopFacebookSdk facebook(identities, ProviderOutcome::Succeed, dispatcher);
    DesktopGoogleSignIn google(identities, ProviderOutcome::Succeed, dispatcher);
    Run<FacebookSignInFlow>(facebook, settings);
    EXPECT_EQ(events.Count(), 0) << "the answer comes later";
    // Drained before the Google run starts, which fixes the order of successes: Facebook at 0,
    // Google at 1, the later start at 2.
    test::DrainAll(dispatcher);
    Run<GoogleSignInFlow>(google, settings);
    test::DrainAll(dispatcher);

    // Built from the same folder and key store, so the equal Google id and token below must come
    // from the saved identity.
    LocalIdentityStore nextStart(data.keyStore, data.folder.Path());
    DesktopGoogleSignIn googleAgain(nextStart, ProviderOutcome::Succeed, dispatcher);
    Run<GoogleSignInFlow>(googleAgain, settings);
    test::DrainAll(dispatcher);

    ASSERT_EQ(events.successes.size(), 3u);
    const auto& fb = events.successes[0];
    EXPECT_EQ(fb.SignInType, SignInType::Facebook);
    EXPECT_EQ(fb.UserId.size(), 32u);
    // The name may be a shortened system user name, so it is compared as a prefix. An empty name
    // would pass that too, which the next check rules out.
    EXPECT_EQ(fb.Username, LocalIdentityStore::SystemUserName().substr(0, fb.Username.size()));
    EXPECT_FALSE(fb.Username.empty());
    EXPECT_NE(events.successes[1].UserId, fb.UserId) << "one identity per provider";
    EXPECT_EQ(events.successes[2].UserId, events.successes[1].UserId);
    EXPECT_EQ(events.successes[2].AccessToken, events.successes[1].AccessToken);
    const std::string file = engine::AtomicFile::Read(data.folder / LocalIdentityStore::FILE_NAME).value();
    EXPECT_EQ(file.find(fb.AccessToken), std::string::npos) << "tokens are stored protected";
}

TEST_F(DesktopProviders, TheOutcomeSettingsMakeTheFlowsFailOrCancel) {
    EXPECT_EQ(ParseProviderOutcome("google", "fail"), ProviderOutcome::Fail);
    EXPECT_EQ(ParseProviderOutcome("google", "cancel"), ProviderOutcome::Cancel);
    // An unknown word does not raise an error but counts as Succeed.
    EXPECT_EQ(ParseProviderOutcome("google", "oops"), ProviderOutcome::Succeed);

    DesktopFacebookSdk failing(identities, ProviderOutcome::Fail, dispatcher);
    DesktopFacebookSdk cancelling(identities, ProviderOutcome::Cancel, dispatcher);
    DesktopGoogleSignIn googleFailing(identities, ProviderOutcome::Fail, dispatcher);
    DesktopGoogleSignIn googleCancelling(identities, ProviderOutcome::Cancel, dispatcher);
    Run<FacebookSignInFlow>(failing, settings);
    Run<FacebookSignInFlow>(cancelling, settings);
    Run<GoogleSignInFlow>(googleFailing, settings);
    Run<GoogleSignInFlow>(googleCancelling, settings);
    // The four answers have been waiting in the queue, and one drain delivers them: one failure
    // and one cancel from each provider.
    test::DrainAll(dispatcher);

    EXPECT_EQ(events.failures, 2);
    EXPECT_EQ(events.cancels, 2);
    EXPECT_TRUE(events.successes.empty());
}

} // namespace
} // namespace cardroom::session
