#pragma once

namespace cardroom::engine {
class Context;
}

namespace cardroom::session {

// Binds the session's application-wide objects into the application context, in this order: ProfileModel
// (eager, under IProfileModel), SettingsModel (on first use, under ISettingsModel), SessionService (eager),
// and the identity providers of this platform (LocalIdentityStore, the Facebook login under IFacebookSdk, the
// Google sign-in under IGoogleSignIn; on first use). Needs from the context: net::NetworkService,
// engine::Settings and platform::IKeyStore; platform::IHttpClient and engine::ITextureLoader when bound (the
// profile picture is fetched with them).
void InstallSessionBindings(engine::Context& application);

} // namespace cardroom::session
