#pragma once

namespace cardroom::engine {
class Context;
}

namespace cardroom::session {

// Binds SessionService (eager) into the application context. It needs net::NetworkService, the profile and
// settings models (IProfileModel, ISettingsModel) and engine::Settings from the context, and fetches the
// profile picture with platform::IHttpClient and engine::ITextureLoader when those are bound.
void BindSessionService(engine::Context& application);

// Binds this platform's identity providers into the application context, on first use: the key store of the
// data directory (platform::IKeyStore, unless one is bound already), LocalIdentityStore, the Facebook login
// (IFacebookSdk) and the Google sign-in (IGoogleSignIn).
void InstallIdentityProviders(engine::Context& application);

} // namespace cardroom::session
