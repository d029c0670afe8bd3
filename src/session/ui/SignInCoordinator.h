#pragma once

#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"
#include "session/ISignInFlow.h"

#include <chrono>
#include <memory>
#include <string>

namespace cardroom::shell {
class LoadingProgressView;
}
namespace cardroom::engine {
class Resources;
class TimerScheduler;
} // namespace cardroom::engine
namespace cardroom::net {
class NetworkService;
struct AuthenticateResponseBody;
} // namespace cardroom::net
namespace cardroom::ui {
class IWindowManager;
}

namespace cardroom::session {

class IProfileModel;
class ISettingsModel;
class SessionService;
class SignInDataMapper;
class SignInRetryPanel;

// The loading scene's way from the stored sign-in (or none) to an authenticated realtime channel. Start runs
// the stored provider's flow when the device has signed in before, else opens the language screen (which
// leads to the login screen). On authentication it fills the profile and settings models, opens the realtime
// channel and moves the bar; the welcome answer is the loading scene's to act on.
//
// What goes wrong is shown on the loading view: a stored sign-in that fails or is cancelled falls back to the
// language and login screens; a server that cannot be reached is tried again with growing pauses (the
// message counts down); a refused authentication shows its message with a retry button, which starts the
// sign-in again. Main thread only.
class SignInCoordinator final : public engine::IInitializable, public engine::IDisposable {
public:
    enum class State {
        Idle,
        StoredSignIn,
        ChoosingSignIn,
        Authorizing,
        WaitingForServer,
        Failed,
        Authorized
    };

    static constexpr std::chrono::seconds FIRST_RETRY_DELAY{1};
    static constexpr std::chrono::seconds LONGEST_RETRY_DELAY{30};

    CARDROOM_INJECT(SignInDataMapper&, SessionService&, IProfileModel&, ISettingsModel&, net::NetworkService&,
                    shell::LoadingProgressView&, ui::IWindowManager&, engine::TimerScheduler&,
                    engine::Resources&, engine::Context&);
    SignInCoordinator(SignInDataMapper& signInDataMapper, SessionService& sessionService,
                      IProfileModel& profileModel, ISettingsModel& settingsModel,
                      net::NetworkService& networkService, shell::LoadingProgressView& loadingProgress,
                      ui::IWindowManager& windowManager, engine::TimerScheduler& timers,
                      engine::Resources& resources, engine::Context& container);
    ~SignInCoordinator() override;

    // Reads the stored sign-in and listens to the session's authentication events.
    void Initialize() override;
    // The sign-in start, once the scene's assets are in.
    void Start();
    // Ends the subscriptions, the running flow and the retry timer; removes the retry button.
    void Dispose() override;

    // What the retry button does.
    void Retry();

    State CurrentState() const { return _state; }
    // The pause before the next attempt to reach the server.
    std::chrono::seconds NextRetryDelay() const { return _retryDelay; }
    SignInRetryPanel* RetryPanel() const { return _retryPanel; }

private:
    void RunStoredSignIn();
    void OpenLanguageSelection();
    void OnStoredSignInEnded(bool succeeded, const SignedInEventArgs& args);
    void OnAuthorized(const net::AuthenticateResponseBody& response);
    void OnFailedToAuthorize();
    void WaitForServer();
    void ShowFailure();
    void HideRetry();
    void EnsureRetryPanel();

    SignInDataMapper& _signInDataMapper;
    SessionService& _sessionService;
    IProfileModel& _profileModel;
    ISettingsModel& _settingsModel;
    net::NetworkService& _networkService;
    shell::LoadingProgressView& _loadingProgress;
    ui::IWindowManager& _windowManager;
    engine::TimerScheduler& _timers;
    engine::Resources& _resources;
    engine::Context& _container;

    State _state = State::Idle;
    std::chrono::seconds _retryDelay = FIRST_RETRY_DELAY;
    std::shared_ptr<ISignInFlow> _storedFlow;
    engine::DisposableGroup _flowSubscriptions;
    engine::DisposableGroup _sessionSubscriptions;
    engine::Subscription _retryTimer;
    engine::Subscription _countdown;
    engine::Subscription _retryListener;
    SignInRetryPanel* _retryPanel = nullptr;
};

} // namespace cardroom::session
