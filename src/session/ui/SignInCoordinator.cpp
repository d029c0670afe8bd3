/*
 * Drives the sign-in from the loading scene and implements the retry panel it shows on failure.
 * Initialize loads the stored data and subscribes to the session service; Start then runs the
 * stored provider's flow or opens the language screen. The service's answer comes back through
 * OnAuthorized or OnFailedToAuthorize, and the latter either waits for the server or offers the
 * retry button. The state field decides which late or repeated events are ignored, while the
 * subscription members keep timers and listeners so that they can be cancelled.
 */
#include "session/ui/SignInCoordinator.h"
#include "engine/runtime/StartupTrace.h"

#include "engine/assets/Resources.h"
#include "engine/canvas/Button.h"
#include "engine/runtime/TimerScheduler.h"
#include "engine/templates/ComponentRegistry.h"
#include "lobby/LocalizationController.h"
#include "log/Lumbermill.h"
#include "net/NetworkService.h"
#include "session/IProfileModel.h"
#include "session/ISettingsModel.h"
#include "session/SessionService.h"
#include "session/SignInDataMapper.h"
#include "session/SignInFlowFactory.h"
#include "session/ui/LanguageSelectionController.h"
#include "session/ui/SignInRetryPanel.h"
#include "shell/LoadingProgressView.h"
#include "ui/IWindowManager.h"
#include "ui/Listen.h"

#include <algorithm>

namespace cardroom::session {

using log::Lumbermill;

namespace {

std::string Localized(const std::string& key) {
    return lobby::LocalizationController::GetLocalizedTextOrKey(key);
}

std::string ReplaceArgument(std::string text, const std::string& argument) {
    // Only the first {0} is replaced: "wait {0} s" with "4" gives "wait 4 s". A text without the
    // placeholder comes back unchanged, so a key shown in place of a missing translation simply
    // has no number.
    if (auto at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, argument);
    }
    return text;
}

} // namespace

void SignInRetryPanel::Configure(engine::ComponentBuildContext& context) {
    _button = context.OptionalRefComponent<engine::Button>("button");
}

void SignInRetryPanel::Show() {
    GetNode().SetActive(true);
    if (_button != nullptr) {
        // A button made on an inactive node keeps the disabled look until its state is set again.
        _button->SetInteractable(true);
    }
}

void SignInRetryPanel::OnCreated() {
    // The template's reference wins over a Button on the panel's own node. With neither, the panel
    // can still be shown but OnRetry is not raised from a press.
    if (_button == nullptr) {
        _button = GetNode().GetComponent<engine::Button>();
    }
    if (_button != nullptr) {
        _button->OnClick.AddListener([this] { OnRetry.Invoke(); });
    }
}

SignInCoordinator::SignInCoordinator(SignInDataMapper& signInDataMapper, SessionService& sessionService,
                                     IProfileModel& profileModel, ISettingsModel& settingsModel,
                                     net::NetworkService& networkService,
                                     shell::LoadingProgressView& loadingProgress,
                                     ui::IWindowManager& windowManager, engine::TimerScheduler& timers,
                                     engine::Resources& resources, engine::Context& container)
    : _signInDataMapper(signInDataMapper), _sessionService(sessionService), _profileModel(profileModel),
      _settingsModel(settingsModel), _networkService(networkService), _loadingProgress(loadingProgress),
      _windowManager(windowManager), _timers(timers), _resources(resources), _container(container) {
}

SignInCoordinator::~SignInCoordinator() {
    Dispose();
}

void SignInCoordinator::Initialize() {
    // Start decides by this data, so it has to be loaded before Start is called.
    _signInDataMapper.LoadData();
    _sessionSubscriptions += _sessionService.OnAuthorized(
        [this](const net::AuthenticateResponseBody& response) { OnAuthorized(response); });
    _sessionSubscriptions += _sessionService.OnFailedToAuthorize([this] { OnFailedToAuthorize(); });
}

void SignInCoordinator::Start() {
    // Also cancels a pending automatic attempt, which could otherwise send a second authorization
    // during the new sign-in.
    HideRetry();
    if (_signInDataMapper.Data().isSignedIn) {
        RunStoredSignIn();
    } else {
        OpenLanguageSelection();
    }
}

void SignInCoordinator::RunStoredSignIn() {
    _state = State::StoredSignIn;
    // Listeners on an earlier flow are dropped before that flow is replaced, so its late events
    // cannot end the new run.
    _flowSubscriptions.Dispose();
    _storedFlow = SignInFlowFactory::GetSignInFlowByType(_signInDataMapper.Data().signInType, _container);
    _flowSubscriptions +=
        _storedFlow->OnSuccess([this](const SignedInEventArgs& args) { OnStoredSignInEnded(true, args); });
    _flowSubscriptions += _storedFlow->OnFail([this] { OnStoredSignInEnded(false, {}); });
    _flowSubscriptions += _storedFlow->OnCancel([this] { OnStoredSignInEnded(false, {}); });
    // Run comes after the three subscriptions, so an outcome raised inside the call is not missed.
    _storedFlow->Run();
}

void SignInCoordinator::OnStoredSignInEnded(bool succeeded, const SignedInEventArgs& args) {
    // The first outcome moves the state on, so a second event from the same flow is ignored. The
    // flow object is kept here, because this runs inside its own callback; it is let go by the
    // next stored run or by Dispose.
    if (_state != State::StoredSignIn) {
        return;
    }
    if (!succeeded) {
        Lumbermill::LogError(std::string("The stored ") +
                             SignInTypeName(_signInDataMapper.Data().signInType) +
                             " sign-in did not succeed; the player chooses again");
        OpenLanguageSelection();
        return;
    }
    // Set before Authorize, so that a result raised within that call is not overwritten
    // afterwards.
    _state = State::Authorizing;
    _loadingProgress.SetMessage(Localized("loading.signing_in"));
    _sessionService.Authorize(args.SignInType, args.AccessToken, args.UserId, args.Username, args.ImageUrl);
}

void SignInCoordinator::OpenLanguageSelection() {
    _state = State::ChoosingSignIn;
    // The loading canvas is switched off in the callback given to Open, not here, which leaves the
    // moment to the window manager.
    _windowManager.Open<LanguageSelectionController, LanguageSelectionScreen>(
        [this] { _loadingProgress.SetCanvasEnabled(false); });
}

void SignInCoordinator::OnAuthorized(const net::AuthenticateResponseBody& response) {
    engine::StartupTrace::Mark("authorized");
    _state = State::Authorized;
    // Only a success brings the pause back to its first value; a refusal or a press of the retry
    // button leaves it as it has grown.
    _retryDelay = FIRST_RETRY_DELAY;
    HideRetry();
    _profileModel.Initialize(response);
    // A new player's language is the one he has just picked (and sent); the answer still names the server's
    // default. A returning player's language is the server's, and the texts follow it from here on.
    const auto picked = _settingsModel.Language().Value();
    _settingsModel.Initialize(response.settings);
    if (response.isNewUser) {
        _settingsModel.Language().SetValue(picked);
    }
    // For example, a new player picked Russian and the answer says English: Initialize sets
    // English, the line above restores Russian, and if the texts are already Russian no switch is
    // made.
    if (lobby::LocalizationController::Language() != _settingsModel.Language().Value()) {
        lobby::LocalizationController::SetLocalizationLanguage(_settingsModel.Language().Value());
    }
    // The token is read from the profile model, so the model must have been filled from the
    // response first.
    _networkService.ConnectWebsocket(_profileModel.Jwt());
    _loadingProgress.SetProgress(_loadingProgress.Progress() + 0.2f, Localized("loading.signing_in"));
}

void SignInCoordinator::OnFailedToAuthorize() {
    // Whatever path led here, the loading view is where the player learns about it.
    _loadingProgress.SetCanvasEnabled(true);
    // Status 0 is taken as no answer from the server, which is worth repeating automatically.
    // Other values are treated as a refusal that needs the player's decision.
    if (_sessionService.LastAuthorizeFailureStatus() == 0) {
        WaitForServer();
    } else {
        ShowFailure();
    }
}

void SignInCoordinator::WaitForServer() {
    _state = State::WaitingForServer;
    const std::chrono::seconds delay = _retryDelay;
    // The current pause is taken before doubling, so successive attempts wait 1, 2, 4, 8, 16 and
    // then 30 seconds, as 32 is cut to the limit.
    _retryDelay = std::min(_retryDelay * 2, LONGEST_RETRY_DELAY);
    auto showCountdown = [this, delay](int tick) {
        // The floor of 1 keeps the countdown from reaching zero while the retry timer has yet to
        // fire.
        const auto left = std::max<long long>(delay.count() - tick, 1);
        _loadingProgress.SetMessage(
            ReplaceArgument(Localized("loading.server_unreachable"), std::to_string(left)));
    };
    // Shows the full pause at once, since the first timer tick comes a second later. With a pause
    // of 4 the message starts at 4, and three ticks numbered from 0 bring it to 3, 2 and 1.
    showCountdown(0);
    _countdown = _timers.Every(
        std::chrono::seconds(1), [showCountdown](int tick) { showCountdown(tick + 1); },
        static_cast<int>(delay.count()) - 1);
    _retryTimer = _timers.After(delay, [this] {
        // Stopped first, so that a leftover tick cannot replace the connecting message set below.
        _countdown.Dispose();
        // The last successful sign-in is stored before its success is raised, so it is the one to send again.
        const SignedInEventArgs args = _signInDataMapper.Data().ToSignedInEventArgs();
        _state = State::Authorizing;
        _loadingProgress.SetMessage(Localized("loading.connecting"));
        _sessionService.Authorize(args.SignInType, args.AccessToken, args.UserId, args.Username,
                                  args.ImageUrl);
    });
}

void SignInCoordinator::ShowFailure() {
    _state = State::Failed;
    _loadingProgress.SetMessage(Localized("loading.sign_in_failed"));
    EnsureRetryPanel();
    // The panel may be missing when its resource could not be used; the failure message then
    // stands alone.
    if (_retryPanel != nullptr) {
        _retryPanel->Show();
    }
}

void SignInCoordinator::Retry() {
    // Start leaves the Failed state, so a second press in quick succession does nothing.
    if (_state != State::Failed) {
        return;
    }
    _loadingProgress.SetMessage("");
    Start();
}

void SignInCoordinator::EnsureRetryPanel() {
    // The panel is made once and reused, which also keeps a single listener on OnRetry, so one
    // press starts one retry.
    if (_retryPanel != nullptr) {
        return;
    }
    engine::InstantiationPlacement placement;
    placement.parent = &_loadingProgress.GetNode();
    engine::Node* node = _resources.Instantiate(SignInRetryPanel::RESOURCE_PATH, placement);
    _retryPanel = node != nullptr ? node->GetComponent<SignInRetryPanel>() : nullptr;
    if (_retryPanel == nullptr) {
        Lumbermill::LogError(
            std::string("The resource \"") + SignInRetryPanel::RESOURCE_PATH +
            "\" has no SignInRetryPanel; the sign-in cannot be retried from the loading view");
        // A node without the component is of no use and would stay under the loading view. As
        // _retryPanel remains null, the next failure tries to create the panel again.
        if (node != nullptr) {
            node->Destroy();
        }
        return;
    }
    _retryListener = ui::Listen(_retryPanel->OnRetry, [this] { Retry(); });
}

void SignInCoordinator::HideRetry() {
    _retryTimer.Dispose();
    _countdown.Dispose();
    if (_retryPanel != nullptr) {
        _retryPanel->Hide();
    }
}

// The destructor calls this too, so it must bear a second run: the panel pointer is cleared once
// its node is destroyed, and the next pass skips that step.
void SignInCoordinator::Dispose() {
    _sessionSubscriptions.Dispose();
    _flowSubscriptions.Dispose();
    _storedFlow.reset();
    _retryTimer.Dispose();
    _countdown.Dispose();
    _retryListener.Dispose();
    if (_retryPanel != nullptr) {
        // The loading view outlives the scene; its retry button does not.
        _retryPanel->GetNode().Destroy();
        _retryPanel = nullptr;
    }
}

} // namespace cardroom::session
