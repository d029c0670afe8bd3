#pragma once

#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "session/ISignInFlow.h"
#include "session/ui/LoginScreen.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

#include <memory>
#include <vector>

namespace cardroom::shell {
class LoadingProgressView;
}

namespace cardroom::session {

class SessionService;

// The login screen's controller: a button runs a new flow of its kind; a success authenticates, turns the
// loading view's drawing back on and closes the screen; a failure or a cancel leaves the screen up for
// another choice. Flows pressed one after another run independently.
class LoginController final : public ui::BaseViewController<LoginScreen> {
public:
    CARDROOM_INJECT(SessionService&, ui::IWindowManager&, shell::LoadingProgressView&, engine::Context&);
    LoginController(SessionService& sessionService, ui::IWindowManager& windowManager,
                    shell::LoadingProgressView& loadingProgressView, engine::Context& container);

    std::size_t RunningFlowCount() const { return _flows.size(); }

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override;

private:
    struct RunningFlow {
        std::shared_ptr<ISignInFlow> flow;
        engine::DisposableGroup subscriptions;
    };
    void OnSignInButtonClicked(SignInType type);
    void OnSignedIn(const SignedInEventArgs& args);
    void Forget(const ISignInFlow* flow);

    SessionService& _sessionService;
    ui::IWindowManager& _windowManager;
    shell::LoadingProgressView& _loadingProgressView;
    engine::Context& _container;
    engine::DisposableGroup _viewSubscriptions;
    std::vector<std::unique_ptr<RunningFlow>> _flows;
};

} // namespace cardroom::session
