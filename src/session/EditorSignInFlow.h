#pragma once

#include "engine/di/Context.h"
#include "session/BaseSignInFlow.h"

namespace cardroom::engine {
struct Settings;
}

namespace cardroom::session {

class LocalIdentityStore;

// The development identity of the editor: the development token (setting editor.development_token) with an
// empty user id, name and picture. Without the setting, this device's local "editor" identity lends its
// token, so that the local server still tells developers apart.
class EditorSignInFlow final : public BaseSignInFlow {
public:
    CARDROOM_INJECT(SignInDataMapper&, const engine::Settings&, LocalIdentityStore&);
    EditorSignInFlow(SignInDataMapper& signInDataMapper, const engine::Settings& settings,
                     LocalIdentityStore& identities);

protected:
    void OnRun() override;

private:
    const engine::Settings& _settings;
    LocalIdentityStore& _identities;
};

} // namespace cardroom::session
