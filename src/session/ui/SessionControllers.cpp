/*
 * Turns choices made on the login and language screens into session changes. Both controllers
 * subscribe to their view on initialisation and drop that subscription on release. The login
 * controller owns a list of running sign-in flows, each kept with its event subscriptions until it
 * succeeds, fails, is cancelled or the controller is disposed. Choosing a language leads on to the
 * login screen, and a successful flow leads to authorisation.
 */
#include "shell/LoadingProgressView.h"
#include "log/Lumbermill.h"
#include "lobby/LocalizationController.h"
#include "session/ISettingsModel.h"
#include "session/SessionService.h"
#include "session/SignInFlowFactory.h"
#include "session/ui/LanguageSelectionController.h"
#include "session/ui/LoginController.h"

#include <algorithm>

namespace cardroom::session {

using log::Lumbermill;

LoginController::LoginController(SessionService& sessionService, ui::IWindowManager& windowManager,
                                 shell::LoadingProgressView& loadingProgressView, engine::Context& container)
    : _sessionService(sessionService), _windowManager(windowManager),
      _loadingProgressView(loadingProgressView), _container(container) {
}

void LoginController::OnInitialize() {
    _viewSubscriptions +=
        _view->OnSignInButtonClicked([this](SignInType type) { OnSignInButtonClicked(type); });
}

void LoginController::OnRelease() {
    _viewSubscriptions.Dispose();
}

void LoginController::OnDispose() {
    // Destroys the flows still running along with their subscriptions. Release ends only the
    // view's subscriptions, so flows outlast it until this point.
    _flows.clear();
}

void LoginController::OnSignInButtonClicked(SignInType type) {
    auto running = std::make_unique<RunningFlow>();
    running->flow = SignInFlowFactory::GetSignInFlowByType(type, _container);
    // The callbacks hold a plain pointer, used only to find the entry. A shared one would make the
    // flow own itself through its own handlers.
    const ISignInFlow* flow = running->flow.get();
    running->subscriptions += running->flow->OnSuccess([this, flow](const SignedInEventArgs& args) {
        // Forget puts off the destruction, so this handler and its captures still exist for the
        // call that follows.
        Forget(flow);
        OnSignedIn(args);
    });
    running->subscriptions += running->flow->OnFail([this, flow] { Forget(flow); });
    running->subscriptions += running->flow->OnCancel([this, flow] { Forget(flow); });
    auto started = running->flow;
    // Stored before Run, so that an outcome raised during Run finds its entry in Forget. `running`
    // is empty after the move, which is why `started` was taken first.
    _flows.push_back(std::move(running));
    started->Run();
}

void LoginController::OnSignedIn(const SignedInEventArgs& args) {
    _sessionService.Authorize(args.SignInType, args.AccessToken, args.UserId, args.Username, args.ImageUrl);
    _loadingProgressView.SetCanvasEnabled(true);
    // A second flow that succeeds after the first one has closed the screen only authenticates.
    if (IsViewVisible()) {
        _windowManager.Close(ui::ViewType::Screen);
    }
}

void LoginController::Forget(const ISignInFlow* flow) {
    // The flow is raising its event: it goes at the end of this frame's work, not inside its own call.
    auto found = std::find_if(_flows.begin(), _flows.end(),
                              [flow](const auto& running) { return running->flow.get() == flow; });
    if (found == _flows.end()) {
        return;
    }
    // Shared rather than unique because a lambda capturing a unique_ptr could not be copied. The
    // empty task exists to hold the last reference until the dispatcher lets it go.
    auto finished = std::shared_ptr<RunningFlow>(std::move(*found));
    _flows.erase(found);
    engine::MainThreadDispatcher::Main().Post([finished] {});
}

LanguageSelectionController::LanguageSelectionController(ISettingsModel& settingsModel,
                                                         ui::IWindowManager& windowManager)
    : _settingsModel(settingsModel), _windowManager(windowManager) {
}

void LanguageSelectionController::OnInitialize() {
    _viewSubscriptions += _view->OnLanguageSelected(
        [this](session::LocalizationLanguage language) { OnLanguageSelected(language); });
}

void LanguageSelectionController::OnRelease() {
    _viewSubscriptions.Dispose();
}

void LanguageSelectionController::OnLanguageSelected(session::LocalizationLanguage language) {
    Lumbermill::LogError(std::string("Selected Language: ") + session::LocalizationLanguageName(language));
    // The language is set in both places before the login screen opens, so that screen starts with
    // the choice already made.
    lobby::LocalizationController::SetLocalizationLanguage(language);
    _settingsModel.Language().SetValue(language);
    _windowManager.Open<LoginController, LoginScreen>();
}

} // namespace cardroom::session
