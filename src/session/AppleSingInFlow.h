#pragma once

#include "session/ISignInFlow.h"

namespace cardroom::session {

// Sign-in with Apple: not available on this platform yet. Run does nothing and raises no event.
class AppleSingInFlow final : public SignInFlowEvents {
public:
    void Run() override {}
};

} // namespace cardroom::session
