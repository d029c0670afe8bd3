/*
 * Runs the sign-in of the editor, Facebook and Google, and creates the flow that belongs to a
 * kind. Each run ends in a success, fail or cancel notice; the provider flows get there through
 * callbacks of their SDK. A new sign-in is gathered into event arguments, its token is registered
 * with the log, the record is saved, and only then is success raised. The stored record also
 * steers the start: Facebook may reuse it without a login, and Google uses it to choose between a
 * silent and an interactive sign-in.
 */
#include "log/Lumbermill.h"
#include "engine/settings/Settings.h"
#include "session/AppleSingInFlow.h"
#include "session/EditorSignInFlow.h"
#include "session/FacebookSignInFlow.h"
#include "session/GoogleSignInFlow.h"
#include "session/SignInDataMapper.h"
#include "session/SignInFlowFactory.h"
#include "session/providers/LocalIdentityStore.h"

#include <stdexcept>

namespace cardroom::session {

using log::Lumbermill;

// Overwrites every field of the shared record and stamps it with the mapper's clock, which is
// where the reuse period of the Facebook flow starts. The result of the write is not passed on: if
// it fails, the mapper logs it, the record in memory stays updated and the flow still goes on to
// success.
void BaseSignInFlow::SaveData(const SignedInEventArgs& args) {
    SignInData& data = _signInDataMapper.Data();
    data.signInType = args.SignInType;
    data.accessToken = args.AccessToken;
    data.isSignedIn = true;
    data.date.moment = _signInDataMapper.Now();
    data.name = args.Username;
    data.userId = args.UserId;
    data.imageUrl = args.ImageUrl;
    _signInDataMapper.SaveData();
}

EditorSignInFlow::EditorSignInFlow(SignInDataMapper& signInDataMapper, const engine::Settings& settings,
                                   LocalIdentityStore& identities)
    : BaseSignInFlow(signInDataMapper), _settings(settings), _identities(identities) {
}

void EditorSignInFlow::OnRun() {
    SignedInEventArgs args;
    args.SignInType = SignInType::Editor;
    args.AccessToken = _settings.editorDevelopmentToken;
    // A configured token wins; the local identity is asked for only when the setting is empty.
    if (args.AccessToken.empty()) {
        Lumbermill::Log("editor.development_token is not set: the editor signs in with this device's local "
                        "development identity");
        args.AccessToken = _identities.Get("editor").token;
    }
    Lumbermill::RegisterSecret(args.AccessToken);
    // The empty strings are stored as present values, so they also replace a name, id or picture
    // left by an earlier sign-in with another provider.
    args.ImageUrl = "";
    args.UserId = "";
    args.Username = "";
    SaveData(args);
    RaiseSuccess(args);
}

FacebookSignInFlow::FacebookSignInFlow(SignInDataMapper& signInDataMapper, IFacebookSdk& sdk,
                                       const engine::Settings& settings)
    : BaseSignInFlow(signInDataMapper), _sdk(sdk), _settings(settings) {
}

const std::vector<std::string>& FacebookSignInFlow::ReadPermissions() {
    static const std::vector<std::string> permissions = {"public_profile", "email"};
    return permissions;
}

// An empty host gives an empty address, meaning no picture. Otherwise user id 42 gives the path
// "/42/picture?width=256&height=256" on that host.
std::string FacebookSignInFlow::PictureUrl(const std::string& graphHost, const std::string& userId) {
    if (graphHost.empty()) {
        return "";
    }
    return "https://" + graphHost + "/" + userId + "/picture?width=256&height=256";
}

void FacebookSignInFlow::OnRun() {
    // An SDK that is already initialized is not initialized again; both ways meet in
    // OnInitComplete.
    if (_sdk.IsInitialized()) {
        OnInitComplete();
        return;
    }
    auto self = Self<FacebookSignInFlow>();
    _sdk.Init([self] { self->OnInitComplete(); },
              [](bool isGameShown) {
                  // The engine runs no game time of its own that could be stopped while the login covers it.
                  Lumbermill::Log(isGameShown ? "Facebook login: the game is shown again"
                                              : "Facebook login: the game is hidden");
              });
}

void FacebookSignInFlow::OnInitComplete() {
    // The Init callback carries no result, so the SDK is asked again here; this is how a failed
    // initialization ends the flow.
    if (!_sdk.IsInitialized()) {
        RaiseFail();
        return;
    }
    _sdk.ActivateApp();
    // Data() returns the token already opened by the mapper. A token that could not be opened is
    // absent, and a record with the minimum date is infinitely old; both lead to a new login.
    const SignInData& data = _signInDataMapper.Data();
    // Only a Facebook sign-in with a token can be reused; the stored one may be of another provider when a
    // stored sign-in failed and the player chose again.
    const bool isReusable = data.isSignedIn && data.signInType == SignInType::Facebook &&
                            data.accessToken.has_value() && !data.accessToken->empty() &&
                            data.date.DaysUntil(_signInDataMapper.Now()) < REUSE_DAYS;
    if (isReusable) {
        // Success is raised without SaveData, so the stored date stays that of the last full
        // login. Reuse does not extend the period, and a new login follows once REUSE_DAYS have
        // passed.
        RaiseSuccess(data.ToSignedInEventArgs());
        return;
    }
    auto self = Self<FacebookSignInFlow>();
    _sdk.LogInWithReadPermissions(ReadPermissions(),
                                  [self](const FacebookLoginResult& result) { self->OnLoggedIn(result); });
}

void FacebookSignInFlow::OnLoggedIn(const FacebookLoginResult& result) {
    // The state of the SDK decides, not the result: without a login the flow ends as cancelled,
    // and an error text, if there is one, is only logged.
    if (!_sdk.IsLoggedIn()) {
        if (!result.Error.empty()) {
            Lumbermill::LogError("Facebook login: " + result.Error);
        }
        RaiseCancel();
        return;
    }
    auto self = Self<FacebookSignInFlow>();
    _sdk.API(FIRST_NAME_QUERY, FacebookHttpMethod::Get,
             [self](const FacebookGraphResult& answer) { self->OnGotFirstName(answer); });
}

void FacebookSignInFlow::OnGotFirstName(const FacebookGraphResult& result) {
    // Read when the Graph answer arrives rather than at login, so the token and the user id saved
    // below are the current ones.
    const auto token = _sdk.CurrentAccessToken();
    // An answer that is not an object counts as having no first name, so the single check below
    // covers both cases.
    const auto firstName = result.ResultDictionary.is_object() ? result.ResultDictionary.find("first_name")
                                                               : result.ResultDictionary.end();
    // Without a name or a token there is nobody to sign in; the player may try again.
    if (!result.Error.empty() || !token || firstName == result.ResultDictionary.end()) {
        Lumbermill::LogError("Facebook login: the Graph request \"" + std::string(FIRST_NAME_QUERY) +
                             "\" gave no first name" + (result.Error.empty() ? "" : ": " + result.Error));
        RaiseFail();
        return;
    }
    SignedInEventArgs args;
    args.SignInType = SignInType::Facebook;
    args.AccessToken = token->TokenString;
    args.ImageUrl = PictureUrl(_settings.identity.facebookGraphHost, token->UserId);
    args.UserId = token->UserId;
    // A value that is not a string is kept as its JSON text, so the number 42 becomes "42".
    args.Username = firstName->is_string() ? firstName->get<std::string>() : firstName->dump();
    Lumbermill::RegisterSecret(args.AccessToken);
    SaveData(args);
    RaiseSuccess(args);
}

GoogleSignInFlow::GoogleSignInFlow(SignInDataMapper& signInDataMapper, IGoogleSignIn& signIn,
                                   const engine::Settings& settings)
    : BaseSignInFlow(signInDataMapper), _signIn(signIn), _settings(settings) {
}

void GoogleSignInFlow::OnRun() {
    // The configuration has to be in place before either sign-in call. The id token must be
    // requested because OnSignInCompleted takes it as the access token.
    GoogleSignInConfiguration configuration;
    configuration.WebClientId = _settings.googleWebClientId;
    configuration.UseGameSignIn = false;
    configuration.RequestIdToken = true;
    _signIn.Configure(configuration);
    auto self = Self<GoogleSignInFlow>();
    auto completion = [self](const GoogleSignInTask& task) { self->OnSignInCompleted(task); };
    // With a stored sign-in the silent variant is called, otherwise the ordinary one. Both report
    // to the same completion, so success, fault and cancel are handled alike.
    if (_signInDataMapper.Data().isSignedIn) {
        _signIn.SignInSilently(completion);
    } else {
        _signIn.SignIn(completion);
    }
}

void GoogleSignInFlow::OnSignInCompleted(const GoogleSignInTask& task) {
    // Fault and cancel are ruled out first; Result is read only for a task that ended in neither.
    if (task.IsFaulted) {
        Lumbermill::LogError(task.Exception.Message);
        std::string inner;
        // The inner messages are joined without a separator: "a" and "b" are logged as "ab".
        for (const auto& message : task.Exception.InnerMessages) {
            inner += message;
        }
        Lumbermill::LogError("Exception: " + inner);
        RaiseFail();
        return;
    }
    if (task.IsCanceled) {
        RaiseCancel();
        return;
    }
    SignedInEventArgs args;
    args.SignInType = SignInType::Google;
    args.AccessToken = task.Result.IdToken;
    args.UserId = task.Result.UserId;
    args.ImageUrl = task.Result.ImageUrl;
    args.Username = task.Result.DisplayName;
    Lumbermill::RegisterSecret(args.AccessToken);
    SaveData(args);
    RaiseSuccess(args);
}

std::shared_ptr<ISignInFlow> SignInFlowFactory::GetSignInFlowByType(SignInType signInType,
                                                                    engine::Context& container) {
    switch (signInType) {
    case SignInType::Editor:
        return container.Create<EditorSignInFlow>();
    case SignInType::Facebook:
        return container.Create<FacebookSignInFlow>();
    case SignInType::Apple:
        return container.Create<AppleSingInFlow>();
    case SignInType::Google:
        return container.Create<GoogleSignInFlow>();
    }
    // Reached only by a value that matches none of the cases, such as a number cast to the type;
    // the message carries that number.
    throw std::out_of_range("signInType: " + std::to_string(static_cast<int>(signInType)) +
                            " is not a sign-in kind");
}

} // namespace cardroom::session
