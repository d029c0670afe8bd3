#pragma once

#include "engine/json/Json.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cardroom::session {

// The access token the Facebook login holds now.
struct FacebookAccessToken {
    std::string TokenString;
    std::string UserId;
};

struct FacebookLoginResult {
    bool Cancelled = false;
    // Empty unless the login failed.
    std::string Error;
};

struct FacebookGraphResult {
    // Empty unless the request failed.
    std::string Error;
    // The answer's JSON object.
    engine::json::Value ResultDictionary = engine::json::Value::object();
};

enum class FacebookHttpMethod { Get, Post };

// The Facebook login as the sign-in flow uses it. Every callback runs on the main thread, after the call that
// asked for it has returned.
class IFacebookSdk {
public:
    using InitCallback = std::function<void()>;
    // Called with false when the SDK's own screen covers the game, with true when the game shows again.
    using HideCallback = std::function<void(bool isGameShown)>;
    using LoginCallback = std::function<void(const FacebookLoginResult&)>;
    using GraphCallback = std::function<void(const FacebookGraphResult&)>;

    virtual ~IFacebookSdk() = default;

    virtual bool IsInitialized() const = 0;
    // `onInitComplete` runs whether or not the initialisation succeeded (ask IsInitialized).
    virtual void Init(InitCallback onInitComplete, HideCallback onHide) = 0;
    // Reports that the application was opened.
    virtual void ActivateApp() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          LoginCallback callback) = 0;
    virtual bool IsLoggedIn() const = 0;
    // A Graph API request such as "/me?fields=first_name".
    virtual void API(const std::string& query, FacebookHttpMethod method, GraphCallback callback) = 0;
    // None while nobody is logged in.
    virtual std::optional<FacebookAccessToken> CurrentAccessToken() const = 0;
};

} // namespace cardroom::session
