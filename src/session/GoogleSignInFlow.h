#pragma once

#include "engine/di/Context.h"
#include "session/BaseSignInFlow.h"
#include "session/providers/IGoogleSignIn.h"

namespace cardroom::engine {
struct Settings;
}

namespace cardroom::session {

// Sign-in with Google: silently after an earlier sign-in on this device, interactively otherwise. The ID
// token is the access token the server checks; the picture address is passed whole.
class GoogleSignInFlow final : public BaseSignInFlow {
public:
    CARDROOM_INJECT(SignInDataMapper&, IGoogleSignIn&, const engine::Settings&);
    GoogleSignInFlow(SignInDataMapper& signInDataMapper, IGoogleSignIn& signIn,
                     const engine::Settings& settings);

protected:
    void OnRun() override;

private:
    void OnSignInCompleted(const GoogleSignInTask& task);

    IGoogleSignIn& _signIn;
    const engine::Settings& _settings;
};

} // namespace cardroom::session
