/*
 * Registers the session's services with the application context. The factories run when the
 * context creates the objects, so a binding's dependencies are looked up then and not while these
 * functions run. Optional parts are tested for first, and the session service is built without
 * them if they are absent.
 */
#include "session/SessionInstaller.h"

#include "engine/di/Context.h"
#include "engine/keystore/SecretBoxKeyStore.h"
#include "engine/render/ITextureLoader.h"
#include "engine/settings/Settings.h"
#include "engine/storage/DataDirectory.h"
#include "platform/Http.h"
#include "platform/KeyStore.h"
#include "session/IProfileModel.h"
#include "session/ISettingsModel.h"
#include "session/SessionService.h"
#include "session/providers/DesktopFacebookSdk.h"
#include "session/providers/DesktopGoogleSignIn.h"
#include "session/providers/LocalIdentityStore.h"

namespace cardroom::session {

void BindSessionService(engine::Context& application) {
    application.Bind<SessionService>()
        .FromFactory([](engine::Context& context) {
            // Stays null when no client is bound. SessionService accepts that, as it does a null
            // texture loader, and then fetches no profile picture.
            std::shared_ptr<platform::IHttpClient> http;
            if (context.HasBinding<platform::IHttpClient>()) {
                http = context.ResolveShared<platform::IHttpClient>();
            }
            return std::make_shared<SessionService>(
                context.Resolve<net::NetworkService>(), context.Resolve<IProfileModel>(),
                context.Resolve<ISettingsModel>(), context.Resolve<engine::Settings>(), std::move(http),
                context.TryResolve<engine::ITextureLoader>());
        })
        .NonLazy();
}

void InstallIdentityProviders(engine::Context& application) {
    // A key store bound earlier, for example by a test, wins over the default. Such a binding
    // therefore has to be made before this function is called.
    if (!application.HasBinding<platform::IKeyStore>()) {
        application.Bind<engine::SecretBoxKeyStore>()
            .FromFactory([](engine::Context&) {
                return std::make_shared<engine::SecretBoxKeyStore>(engine::DataDirectory::Path() /
                                                                   engine::SecretBoxKeyStore::FileName);
            })
            .As<platform::IKeyStore>();
    }
    application.Bind<LocalIdentityStore>();
    application.Bind<DesktopFacebookSdk>().As<IFacebookSdk>();
    application.Bind<DesktopGoogleSignIn>().As<IGoogleSignIn>();
}

} // namespace cardroom::session
