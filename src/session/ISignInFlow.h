#pragma once

#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"
#include "session/SignedInEventArgs.h"

#include <functional>

namespace cardroom::session {

// One sign-in with an identity provider. Run starts it; at most one of the three events follows, on the main
// thread.
class ISignInFlow {
public:
    using SuccessHandler = std::function<void(const SignedInEventArgs&)>;
    using Handler = std::function<void()>;

    virtual ~ISignInFlow() = default;

    virtual engine::Subscription OnSuccess(SuccessHandler handler) = 0;
    virtual engine::Subscription OnFail(Handler handler) = 0;
    virtual engine::Subscription OnCancel(Handler handler) = 0;
    virtual void Run() = 0;
};

// The three events of a flow, for the flows to raise.
class SignInFlowEvents : public ISignInFlow {
public:
    engine::Subscription OnSuccess(SuccessHandler handler) override {
        return _success.Subscribe(std::move(handler));
    }
    engine::Subscription OnFail(Handler handler) override {
        return _fail.Subscribe([handler = std::move(handler)](const bool&) { handler(); });
    }
    engine::Subscription OnCancel(Handler handler) override {
        return _cancel.Subscribe([handler = std::move(handler)](const bool&) { handler(); });
    }

protected:
    void RaiseSuccess(const SignedInEventArgs& args) { _success.OnNext(args); }
    void RaiseFail() { _fail.OnNext(true); }
    void RaiseCancel() { _cancel.OnNext(true); }

private:
    engine::Subject<SignedInEventArgs> _success;
    engine::Subject<bool> _fail;
    engine::Subject<bool> _cancel;
};

} // namespace cardroom::session
