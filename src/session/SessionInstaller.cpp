#include "session/SessionInstaller.h"

#include "engine/di/Context.h"
#include "engine/render/ITextureLoader.h"
#include "engine/settings/Settings.h"
#include "platform/Http.h"
#include "platform/KeyStore.h"
#include "session/ProfileModel.h"
#include "session/SessionService.h"
#include "session/SettingsModel.h"
#include "session/providers/DesktopFacebookSdk.h"
#include "session/providers/DesktopGoogleSignIn.h"
#include "session/providers/LocalIdentityStore.h"

namespace cardroom::session {

void InstallSessionBindings(engine::Context& application) {
    application.Bind<ProfileModel>().As<IProfileModel>().NonLazy();
    application.Bind<SettingsModel>().As<ISettingsModel>();
    application.Bind<SessionService>()
        .FromFactory([](engine::Context& context) {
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
    application.Bind<LocalIdentityStore>();
    application.Bind<DesktopFacebookSdk>().As<IFacebookSdk>();
    application.Bind<DesktopGoogleSignIn>().As<IGoogleSignIn>();
}

} // namespace cardroom::session
