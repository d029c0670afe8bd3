#pragma once

#include "session/ISignInFlow.h"
#include "session/SignInType.h"

#include <memory>

namespace cardroom::engine {
class Context;
}

namespace cardroom::session {

class SignInFlowFactory {
public:
    // A new flow of the kind's class, made by `container` with its dependencies, on every call. Any other
    // value throws std::out_of_range naming "signInType".
    static std::shared_ptr<ISignInFlow> GetSignInFlowByType(SignInType signInType,
                                                            engine::Context& container);
};

} // namespace cardroom::session
