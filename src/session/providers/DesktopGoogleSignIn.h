#pragma once

#include "engine/runtime/Lifetime.h"
#include "engine/di/Context.h"
#include "session/providers/IGoogleSignIn.h"
#include "session/providers/LocalIdentityStore.h"
#include "session/providers/ProviderOutcome.h"

#include <memory>

namespace cardroom::engine {
class MainThreadDispatcher;
struct Settings;
} // namespace cardroom::engine

namespace cardroom::session {

// The Google sign-in of the desktop build: the player is this device's local "google" identity, its token the
// ID token. The setting identity.google makes every sign-in fault ("fail") or be cancelled ("cancel").
// Completions are posted to the main-thread dispatcher.
class DesktopGoogleSignIn final : public IGoogleSignIn {
public:
    CARDROOM_INJECT(LocalIdentityStore&, const engine::Settings&);
    DesktopGoogleSignIn(LocalIdentityStore& identities, const engine::Settings& settings);
    DesktopGoogleSignIn(LocalIdentityStore& identities, ProviderOutcome outcome,
                        engine::MainThreadDispatcher& dispatcher);

    void Configure(const GoogleSignInConfiguration& configuration) override;
    void SignInSilently(Completion completion) override { Complete(std::move(completion)); }
    void SignIn(Completion completion) override { Complete(std::move(completion)); }

    const GoogleSignInConfiguration& Configuration() const { return _configuration; }

private:
    void Complete(Completion completion);

    LocalIdentityStore& _identities;
    ProviderOutcome _outcome;
    engine::MainThreadDispatcher& _dispatcher;
    // Answers still queued when the provider ends are dropped.
    engine::Lifetime _lifetime;
    GoogleSignInConfiguration _configuration;
    bool _isConfigured = false;
};

} // namespace cardroom::session
