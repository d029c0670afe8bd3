#pragma once

#include "session/ISignInFlow.h"

#include <memory>

namespace cardroom::session {

class SignInDataMapper;

// A flow that stores its successful sign-in. A running flow keeps itself alive until its provider has
// answered, so a caller may let go of it after Run.
class BaseSignInFlow : public SignInFlowEvents, public std::enable_shared_from_this<BaseSignInFlow> {
public:
    explicit BaseSignInFlow(SignInDataMapper& signInDataMapper) : _signInDataMapper(signInDataMapper) {}

    void Run() override { OnRun(); }

protected:
    virtual void OnRun() = 0;

    // Makes `args` the stored sign-in, dated now, and writes the file.
    void SaveData(const SignedInEventArgs& args);

    template <class TFlow> std::shared_ptr<TFlow> Self() {
        return std::static_pointer_cast<TFlow>(shared_from_this());
    }

    SignInDataMapper& _signInDataMapper;
};

} // namespace cardroom::session
