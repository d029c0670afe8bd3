#pragma once

#include "engine/runtime/Lifetime.h"
#include "engine/di/Context.h"
#include "session/providers/IFacebookSdk.h"
#include "session/providers/LocalIdentityStore.h"
#include "session/providers/ProviderOutcome.h"

#include <memory>

#include <optional>

namespace cardroom::engine {
class MainThreadDispatcher;
struct Settings;
} // namespace cardroom::engine

namespace cardroom::session {

// The Facebook login of the desktop build: the player is this device's local "facebook" identity, and the
// Graph API answers "/me" from it. The setting identity.facebook makes the initialisation fail ("fail") or
// the login end without a user ("cancel"). Answers are posted to the main-thread dispatcher, as the SDK's
// callbacks come later than the call.
class DesktopFacebookSdk final : public IFacebookSdk {
public:
    CARDROOM_INJECT(LocalIdentityStore&, const engine::Settings&);
    DesktopFacebookSdk(LocalIdentityStore& identities, const engine::Settings& settings);
    DesktopFacebookSdk(LocalIdentityStore& identities, ProviderOutcome outcome,
                       engine::MainThreadDispatcher& dispatcher);

    bool IsInitialized() const override { return _isInitialized; }
    void Init(InitCallback onInitComplete, HideCallback onHide) override;
    void ActivateApp() override {}
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginCallback callback) override;
    bool IsLoggedIn() const override { return _token.has_value(); }
    void API(const std::string& query, FacebookHttpMethod method, GraphCallback callback) override;
    std::optional<FacebookAccessToken> CurrentAccessToken() const override { return _token; }

private:
    LocalIdentityStore& _identities;
    ProviderOutcome _outcome;
    engine::MainThreadDispatcher& _dispatcher;
    // Answers still queued when the provider ends are dropped.
    engine::Lifetime _lifetime;
    bool _isInitialized = false;
    std::optional<FacebookAccessToken> _token;
    std::string _name;
};

} // namespace cardroom::session
