/*
 * Signs a desktop player in as a local identity instead of contacting Facebook or Google. A
 * settings value is parsed into an outcome when a provider is built, and that outcome later
 * decides whether an answer is a failure, a cancel or the identity from the shared
 * LocalIdentityStore. Requests return at once, and the work itself runs in a task posted to the
 * dispatcher. For Facebook, the login task leaves a token and name behind, which later Graph
 * requests answer from; for Google, Configure has to come before the sign-in task runs.
 */
#include "log/Lumbermill.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/settings/Settings.h"
#include "session/providers/DesktopFacebookSdk.h"
#include "session/providers/DesktopGoogleSignIn.h"
#include "session/providers/ProviderOutcome.h"

namespace cardroom::session {

using log::Lumbermill;

ProviderOutcome ParseProviderOutcome(const std::string& provider, const std::string& value) {
    if (value == "fail") {
        return ProviderOutcome::Fail;
    }
    if (value == "cancel") {
        return ProviderOutcome::Cancel;
    }
    // The match is exact, so "Fail" with a capital is logged and succeeds. An empty value counts
    // as not set and succeeds without a log line.
    if (!value.empty() && value != "succeed") {
        Lumbermill::LogError("identity." + provider + " = \"" + value +
                             "\" is not \"succeed\", \"fail\" or \"cancel\"; the sign-in succeeds");
    }
    return ProviderOutcome::Succeed;
}

DesktopFacebookSdk::DesktopFacebookSdk(LocalIdentityStore& identities, const engine::Settings& settings)
    : DesktopFacebookSdk(identities, ParseProviderOutcome("facebook", settings.identity.facebookOutcome),
                         engine::MainThreadDispatcher::Main()) {
}

DesktopFacebookSdk::DesktopFacebookSdk(LocalIdentityStore& identities, ProviderOutcome outcome,
                                       engine::MainThreadDispatcher& dispatcher)
    : _identities(identities), _outcome(outcome), _dispatcher(dispatcher) {
}

void DesktopFacebookSdk::Init(InitCallback onInitComplete, HideCallback) {
    // The watch is taken now but asked inside the task, before any member is touched: the provider
    // may be gone by then, and `this` would dangle.
    _dispatcher.Post([this, alive = _lifetime.Watch(), onInitComplete = std::move(onInitComplete)] {
        if (!alive.Alive()) {
            return;
        }
        _isInitialized = _outcome != ProviderOutcome::Fail;
        if (!_isInitialized) {
            Lumbermill::LogError("Facebook login: initialisation failed (identity.facebook = \"fail\")");
        }
        // Runs after the flag is set, so the callback can ask IsInitialized and get the final
        // answer. An empty callback is allowed.
        if (onInitComplete) {
            onInitComplete();
        }
    });
}

void DesktopFacebookSdk::LogInWithReadPermissions(const std::vector<std::string>&, LoginCallback callback) {
    _dispatcher.Post([this, alive = _lifetime.Watch(), callback = std::move(callback)] {
        if (!alive.Alive()) {
            return;
        }
        FacebookLoginResult result;
        // Only Cancel is told apart here. Fail shows in Init alone, so a login under it still
        // takes the branch below.
        if (_outcome == ProviderOutcome::Cancel) {
            result.Cancelled = true;
        } else {
            // The first login on a device creates the identity here; later ones get the same user
            // id and token back.
            const LocalIdentity identity = _identities.Get("facebook");
            _token = FacebookAccessToken{identity.token, identity.userId};
            _name = identity.name;
        }
        if (callback) {
            callback(result);
        }
    });
}

void DesktopFacebookSdk::API(const std::string& query, FacebookHttpMethod method, GraphCallback callback) {
    _dispatcher.Post([this, alive = _lifetime.Watch(), query, method, callback = std::move(callback)] {
        if (!alive.Alive()) {
            return;
        }
        FacebookGraphResult result;
        // The token is checked before the query, so even a well-formed "/me" request gets this
        // error until a login has gone through.
        if (!_token) {
            result.Error = "An active access token must be used to query information about the current user.";
        } else if (method != FacebookHttpMethod::Get || query.rfind("/me", 0) != 0) {
            result.Error = "Unsupported request: " + query;
        } else {
            result.ResultDictionary["id"] = _token->UserId;
            if (query.find("first_name") != std::string::npos) {
                // The first word of the name.
                result.ResultDictionary["first_name"] = _name.substr(0, _name.find(' '));
            }
        }
        if (callback) {
            callback(result);
        }
    });
}

DesktopGoogleSignIn::DesktopGoogleSignIn(LocalIdentityStore& identities, const engine::Settings& settings)
    : DesktopGoogleSignIn(identities, ParseProviderOutcome("google", settings.identity.googleOutcome),
                          engine::MainThreadDispatcher::Main()) {
}

DesktopGoogleSignIn::DesktopGoogleSignIn(LocalIdentityStore& identities, ProviderOutcome outcome,
                                         engine::MainThreadDispatcher& dispatcher)
    : _identities(identities), _outcome(outcome), _dispatcher(dispatcher) {
}

void DesktopGoogleSignIn::Configure(const GoogleSignInConfiguration& configuration) {
    _configuration = configuration;
    _isConfigured = true;
}

// Shared by SignIn and SignInSilently, which therefore behave alike. The missing configuration is
// tested before the outcome, so it faults the task even when the setting asks for a cancel or a
// success.
void DesktopGoogleSignIn::Complete(Completion completion) {
    _dispatcher.Post([this, alive = _lifetime.Watch(), completion = std::move(completion)] {
        if (!alive.Alive()) {
            return;
        }
        GoogleSignInTask task;
        if (!_isConfigured) {
            task.IsFaulted = true;
            task.Exception = {"The sign-in was started before it was configured.", {}};
        } else if (_outcome == ProviderOutcome::Fail) {
            task.IsFaulted = true;
            task.Exception = {"One or more errors occurred.",
                              {"DEVELOPER_ERROR", " (identity.google = fail)"}};
        } else if (_outcome == ProviderOutcome::Cancel) {
            task.IsCanceled = true;
        } else {
            const LocalIdentity identity = _identities.Get("google");
            task.Result = GoogleSignInUser{identity.token, identity.userId, identity.name, ""};
        }
        if (completion) {
            completion(task);
        }
    });
}

} // namespace cardroom::session
