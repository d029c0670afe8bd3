#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cardroom::session {

struct GoogleSignInConfiguration {
    // The application's OAuth web client id.
    std::string WebClientId;
    bool UseGameSignIn = false;
    bool RequestIdToken = true;
};

struct GoogleSignInUser {
    std::string IdToken;
    std::string UserId;
    std::string DisplayName;
    // The picture's full address; empty when the account has none.
    std::string ImageUrl;
};

// Why a sign-in task failed: its message and those of the failures inside it.
struct GoogleSignInFailure {
    std::string Message;
    std::vector<std::string> InnerMessages;
};

// The outcome of a sign-in: faulted, cancelled, or a user.
struct GoogleSignInTask {
    bool IsFaulted = false;
    bool IsCanceled = false;
    GoogleSignInFailure Exception;
    GoogleSignInUser Result;
};

// The Google sign-in as the sign-in flow uses it. Completions run on the main thread, after the call that
// started the sign-in has returned.
class IGoogleSignIn {
public:
    using Completion = std::function<void(const GoogleSignInTask&)>;

    virtual ~IGoogleSignIn() = default;

    virtual void Configure(const GoogleSignInConfiguration& configuration) = 0;
    // Signs in again without asking the player (after an earlier sign-in on this device).
    virtual void SignInSilently(Completion completion) = 0;
    // Asks the player to choose an account.
    virtual void SignIn(Completion completion) = 0;
};

} // namespace cardroom::session
