#pragma once

#include "engine/di/Context.h"
#include "session/BaseSignInFlow.h"
#include "session/providers/IFacebookSdk.h"

#include <string>
#include <vector>

namespace cardroom::engine {
struct Settings;
}

namespace cardroom::session {

// Sign-in with Facebook. A stored Facebook sign-in younger than REUSE_DAYS is reused without asking
// Facebook (and without refreshing its date); otherwise the player logs in with the read permissions and
// the Graph API gives the first name.
class FacebookSignInFlow final : public BaseSignInFlow {
public:
    static constexpr double REUSE_DAYS = 59.0;
    static constexpr const char* FIRST_NAME_QUERY = "/me?fields=first_name";

    CARDROOM_INJECT(SignInDataMapper&, IFacebookSdk&, const engine::Settings&);
    FacebookSignInFlow(SignInDataMapper& signInDataMapper, IFacebookSdk& sdk,
                       const engine::Settings& settings);

    // "public_profile", "email".
    static const std::vector<std::string>& ReadPermissions();
    // "https://<graph host>/<user id>/picture?width=256&height=256"; "" without a graph host.
    static std::string PictureUrl(const std::string& graphHost, const std::string& userId);

protected:
    void OnRun() override;

private:
    void OnInitComplete();
    void OnLoggedIn(const FacebookLoginResult& result);
    void OnGotFirstName(const FacebookGraphResult& result);

    IFacebookSdk& _sdk;
    const engine::Settings& _settings;
};

} // namespace cardroom::session
